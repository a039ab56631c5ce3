/*
 * Turns any exception into display text, preferring a KorvError's own stored message.
 */
#include "core/errors.h"

namespace korv {

QString messageOf(const std::exception& e) {
    if (auto k = dynamic_cast<const KorvError*>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

}  // namespace korv
