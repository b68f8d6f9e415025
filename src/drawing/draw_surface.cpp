/*
 * Turns colour numbers into red, green and blue: a fixed table gives the sixteen palette entries,
 * and a packed value is split into its three low bytes.
 */
#include "drawing/draw_surface.h"

#include "platform/errors.h"

namespace qor {

Rgb qbColor(int number) {
    static const Rgb palette[16] = {{0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                    {128, 0, 0},   {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                    {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
                                    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    // Out-of-range numbers throw rather than read past the table.
    if (number < 0 || number > 15) throw QorError(err::InvalidProcedureCall, "QOR", "Invalid procedure call or argument");
    return palette[number];
}

Rgb colourFromValue(long value) {
    // For example, 0x0080FF gives red 255, green 128, blue 0; bits above the third byte are
    // ignored.
    return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

} // namespace qor
