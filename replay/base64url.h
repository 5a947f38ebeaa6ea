// The link's bytes as text that a URL's fragment carries as it is: base64 in the URL-safe
// alphabet ('-' and '_'), without padding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay::link {

std::string base64url(const std::vector<std::uint8_t>& bytes);
// The bytes, or none for a character out of the alphabet, a length no bytes have, or padding
// bits that are not zero (so that every text of bytes is one).
std::optional<std::vector<std::uint8_t>> unbase64url(std::string_view text);

}  // namespace replay::link
