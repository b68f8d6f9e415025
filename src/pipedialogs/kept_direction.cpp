/*
 * Locates the fifth blank-separated field of a stored pipe line, which holds its direction, to
 * read it or replace it. Replacing keeps the column of the field that follows whenever the new
 * text fits.
 */
#include "pipedialogs/kept_direction.h"

#include "checker/pipe_line.h"
#include "core/network_tables.h"

namespace qor {

namespace {

// Where the fifth field stands: [from, to).
struct FieldPlace {
    std::size_t from = std::string_view::npos, to = 0;
};

// Skips four tokens; a line that runs out before a fifth gives npos, which callers treat as no
// field.
FieldPlace directionPlace(std::string_view line) {
    LineTokens tokens(line);
    for (int i = 0; i < 4; ++i) tokens.next();
    if (tokens.ended() || tokens.exhausted()) return {};
    const std::size_t from = line.find_first_not_of(' ', tokens.position());
    tokens.next();
    return {from, tokens.position()};
}

} // namespace

std::string directionFieldOf(std::string_view line) {
    const FieldPlace at = directionPlace(line);
    if (at.from == std::string_view::npos) return {};
    return std::string(line.substr(at.from, at.to - at.from));
}

// With from at 20 and the next field at 30, "12.5" is padded to 9 characters plus a blank, so the
// next field stays at 30. Longer text pushes it right with one blank. A line without a fifth field
// comes back unchanged.
std::string withDirectionField(std::string_view line, std::string_view text) {
    const FieldPlace at = directionPlace(line);
    if (at.from == std::string_view::npos) return std::string(line);
    const std::size_t next = line.find_first_not_of(' ', at.to);
    std::string field(text);
    // With nothing after the field, the new text simply ends the line.
    if (next == std::string_view::npos) return std::string(line.substr(0, at.from)) + field;
    // Keep the column of the field after it, and a blank before that field.
    if (field.size() + 1 < next - at.from) field.resize(next - at.from - 1, ' ');
    return std::string(line.substr(0, at.from)) + field + " " + std::string(line.substr(next));
}

} // namespace qor
