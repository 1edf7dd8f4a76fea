/*
 * Accessors that fail when a criterion is absent: a combo with no choice, a list with no selected
 * row and a request without a gateway each raise an error that names the control or object.
 */
#include "requests/report_criteria.h"

#include "common/error.h"

namespace quarnel::requests {

std::int32_t ComboChoice::itemData() const {
    if (!chosen()) throw QuarnelError(errnum::InvalidProcedureCall, control, "Invalid procedure call or argument");
    return data;
}

const std::string& Criteria::documentId() const {
    if (!selectedDocument) throw objectNotSet("lvwTrans");
    return *selectedDocument;
}

suite::DataGateway& FamilyInput::dataGateway() const {
    if (!gateway) throw objectNotSet("DataGateway");
    return *gateway;
}

}  // namespace quarnel::requests
