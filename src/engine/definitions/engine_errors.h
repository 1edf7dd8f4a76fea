#pragma once
// The sources and the one fixed description of the engine's errors.
#include "common/error.h"

namespace quarnel::engine {

inline constexpr const char* kEngineSource = "Report engine";
inline constexpr const char* kDefinitionSource = "Report definition";
inline constexpr const char* kFormulaSource = "Selection formula";
inline constexpr const char* kExportSource = "Report export";

// A report file that is not there. The report window recognises this exact
// description and tells the user which file it could not find.
inline constexpr const char* kInvalidFileName = "Invalid file name.";
inline constexpr long kInvalidFileNameNumber = errnum::EngineError + 7;

}  // namespace quarnel::engine
