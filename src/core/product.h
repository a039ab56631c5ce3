#pragma once
// The product's own texts and addresses, in one place (none of them is a setting).
#include <QString>

namespace korv::product {

inline const QString kTitle = QStringLiteral("Quillmark");
inline const QString kVersion = QStringLiteral("Version 1.2");
inline const QString kNotice = QStringLiteral("Part programs for CNC milling machines");
inline const QString kSupportMail = QStringLiteral("support@korvane.example.com");
inline const QString kHomePage = QStringLiteral("https://korvane.example.com/");
inline const QString kHowToPage = QStringLiteral("https://korvane.example.com/howto/");

}  // namespace korv::product
