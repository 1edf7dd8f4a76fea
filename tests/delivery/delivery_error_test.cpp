// A server may echo what it was sent; the mail password never reaches an
// error's sentence, whatever the server said.
#include <gtest/gtest.h>

#include "common/settings.h"
#include "delivery/delivery_error.h"

namespace {

TEST(DeliveryError, TheMailPasswordIsMaskedInWhatTheServerSaid) {
    const quarnel::Settings saved = quarnel::settings();
    quarnel::Settings s;
    s.mail.password = "s3cret-mail";
    quarnel::setSettings(s);
    const auto e = quarnel::delivery::deliveryError(quarnel::delivery::kMailFailed, quarnel::delivery::kMailSource,
                                                    "The mail server x:587 refused the mail: 535 bad s3cret-mail");
    quarnel::setSettings(saved);
    EXPECT_EQ(e.description(), "The mail server x:587 refused the mail: 535 bad ***");
    EXPECT_EQ(e.number(), quarnel::delivery::kMailFailed);
}

}  // namespace
