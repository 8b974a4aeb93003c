// Error codes the engine leaves in its error slot.
#pragma once

namespace engine {
enum ErrorCode : int {
    kErrorNone = 0,
    kErrorBadId = 1,       // the id is out of range or names no resource
    kErrorLoadFailed = 2,  // a file is missing or could not be decoded
    kErrorNoModel = 3,     // the operation needs a model the object doesn't have
};
}  // namespace engine
