/*
 * Checks that korv::guarded returns true when its callable completes, and otherwise false after
 * handing a message for the thrown exception to the handler in scope.
 */
#include "core/errors.h"
#include "platform/errorhandler.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

TEST(ErrorHandler, GuardedHandsEveryKindOfExceptionToTheHandlerInForce) {
    QStringList seen;
    korv::ScopedErrorHandler h([&](const QString& m) { seen << m; });
    EXPECT_TRUE(korv::guarded([] {}));
    EXPECT_FALSE(korv::guarded([] { throw korv::MathError(korv::kDivByZero); }));
    EXPECT_FALSE(korv::guarded([] { throw 42; }));
    // The call that completes adds no message, and a thrown int, which is not an error type,
    // reaches the handler as "Unknown error".
    EXPECT_EQ(seen, QStringList({"Floating point division by zero", "Unknown error"}));
}
