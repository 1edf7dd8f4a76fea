/*
 * Builds a QuarnelError, passing the description through scrubSecrets and the number and source
 * unchanged.
 */
#include "delivery/delivery_error.h"

#include "logs/secret_scrub.h"

namespace quarnel::delivery {

QuarnelError deliveryError(long number, const char* source, const std::string& description) {
    return QuarnelError(number, source, suite::scrubSecrets(description));
}

}  // namespace quarnel::delivery
