// The model worker's answer: an imported model as one block of bytes. The worker encodes it; the
// game decodes it and trusts nothing in it: every count is held to the bytes that follow and to
// fixed bounds, every index to what it indexes, so a lying answer is refused as a whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/model_import.h"

namespace engine {

std::vector<uint8_t> EncodeModel(const ImportedModel& model);
// The model the bytes describe; nullopt when they are malformed or break a bound.
std::optional<ImportedModel> DecodeModel(std::span<const uint8_t> bytes);

}  // namespace engine
