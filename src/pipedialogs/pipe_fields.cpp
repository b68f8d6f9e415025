/*
 * Holds the tables and rules that the add and edit pipe dialogs share. These are the field specs
 * and direction lists, the key filters, the add dialog's clamping (clampAddField) and the edit
 * dialog's refusals (checkEditField). They also cover enabling head, hydrant and device fields,
 * and tidying size, direction, slope and area text when a field is left. Most comparisons pass
 * both value and bound through single(), so they meet as the floats the tables store.
 * choosePipeType calls msgBox and writes IntVars, and collectDistinctValues uses FloatVars as
 * scratch. The other functions only return results for the dialog to apply.
 */
#include "pipedialogs/pipe_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/node_number_field.h"
#include "checker/pipe_line.h"
#include "core/format.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

// Used as the added length's bounds in the table. Both dialogs check that field against the total
// length instead, in their own AddedLength cases.
constexpr double Huge = std::numeric_limits<double>::max();

// Bounds and values are compared as the single-precision numbers the tables
// hold, so a typed bound ("999.9", "0.01") is inside its range.
float single(double v) {
    // Infinities go to the float extreme of their sign; a NaN fails `v > 0` and becomes -FLT_MAX.
    if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    // Clamped first because narrowing a double beyond float range is undefined; 1e40 becomes
    // FLT_MAX.
    v = std::clamp(v, double(-std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()));
    return float(v);
}

// First two characters, padded with blanks, in capitals: "ne east" gives "NE", "n" gives "N " and
// "" gives two blanks.
std::string twoCharCode(std::string_view text) {
    std::string c(text.substr(0, std::min<std::size_t>(2, text.size())));
    while (c.size() < 2) c += ' ';
    return upperAscii(c);
}

MessageRequest box(std::string text, std::string title, MsgIcon icon) {
    MessageRequest m;
    m.text = std::move(text);
    m.title = std::move(title);
    m.icon = icon;
    return m;
}

const std::string CR = "\r";
const std::string CRLF = "\r\n";
const char* const RangeTitle = "Data Input Error ";

// Separator defaults to CR; the edit checks pass CRLF for the device messages.
MessageRequest rangeBox(const std::string& first, const std::string& second, const std::string& sep = CR) {
    return box(first + sep + second, RangeTitle, MsgIcon::Information);
}

} // namespace

const std::array<TextFieldSpec, et::Count>& textFields() {
    // Built once on first use; entries must stay in et order, since callers index the array by et
    // value. Columns are index, page, frame, caption, tooltip, decimals, minus allowed, add range,
    // edit range, edit caption and edit tooltip.
    static const std::array<TextFieldSpec, et::Count> t{{
        {et::Length, page::PipeData, "Length", "Horizontal pipe length - m", "", 3, false, 0.01, 999.9, 0.01, 999.9, "Horizontal pipe length - m", "Length of pipe in m"},
        {et::HeadDensity, page::Head, "Operating head or nozzle at end node", "Head Density - mm/min", "", 2, false, 0, 100, 0, 100, "Head Density - mm/min", "Design density for head in mm/min"},
        {et::AddedLength, page::Optional, "Special items", "Add length - m", "", 1, true, -Huge, Huge, -Huge, Huge, "Add Length - m", "Additional equivalent length for pipe fittings or valves "},
        {et::ExtraDrop, page::Optional, "Special items", "PD - bar", "", 3, false, 0, 9.999, 0, 9.999, "PD - bars", "Fixed pressure drop regardless of flow"},
        {et::AddedElbows, page::Optional, "Fittings in this pipe section", "Add elbows", "", 0, true, -5, 25, -5, 99, "Add elbows", "Number of additional elbows "},
        {et::AddedTees, page::Optional, "Fittings in this pipe section", "Add tees", "", 0, true, -5, 25, -5, 99, "Add tees", "Number of additional tees"},
        {et::HydrantFlow, page::Head, "Hydrant / Hose stream or alternative output device", "Hydrant - l/min",
         "Hydrant or hose stream flow allowance", 0, false, 0, 32000, 0, 32000, "Hydrant - l/min", "Hydrant or hose stream flow allowance flow rate"},
        {et::OrificeK, page::Optional, "Special items", "Orifice plate 'k'", "", 0, false, 0, 9999, 0, 9999, "Orifice plate 'k'", "'K' factor for orifice plate or other device "},
        {et::VjCouplings, page::Optional, "Fittings in this pipe section", "Victaulic joints", "", 0, false, 0, 99, 0, 99, "Victaulic joints", "Number of victaulic joints"},
        {et::DeviceFlow, page::Head, "Hydrant / Hose stream or alternative output device", "+AF - l/min",
         "flow rate from output device such as water monitor", 1, false, 0, 32000, 10, 32000, "+AF  - l/min", ""},
        {et::DevicePressure, page::Head, "Hydrant / Hose stream or alternative output device", "+AB- bar",
         "pressure from output device such as water monitor", 3, true, 0.1, 20, 0, 20, "+AB - bars", ""},
        {et::DeviceArea, page::Head, "Hydrant / Hose stream or alternative output device", "+A - m2",
         "optional - area in square metres which the device is covering", 1, false, 0, 1000, 0, 1000, "+A  - m2", ""},
        {et::EndNode, page::None, "", "End node no", "", 0, false, 0, 9999, 0, 9999},
    }};
    return t;
}

const std::array<ListFieldSpec, ec::Count>& listFields() {
    // Also indexed by ec value, so the order must match ec.
    static const std::array<ListFieldSpec, ec::Count> t{{
        {ec::Size, page::PipeData, "Size and pipe type", "DN/NB (mm)", "Pipe DN in mm", true, "DN/NB (mm)", "Pipe DN in mm"},
        {ec::Direction, page::PipeData, "Direction from North and slope", "Dir or angle", "", true, "Direction or angle", "Direction of pipe"},
        {ec::Slope, page::PipeData, "Direction from North and slope", "Slope in deg", "", true, "Slope - deg", "Slope of pipe in degrees"},
        {ec::PipeType, page::PipeData, "Size and pipe type", "Pipe type", "", false, "Pipe type", "Pipe material and grade   "},
        {ec::ValveType, page::Optional, "Fittings in this pipe section", "Valve type", "", false, "Valve type", "Type of valve (including alarm valve) additional fitting if any"},
        {ec::HeadCode, page::Head, "Operating head or nozzle at end node", "Head code", "", false, "Head code", "Head code and description if any"},
        {ec::HeadArea, page::Head, "Operating head or nozzle at end node", "Area - m2",
         "Area covered by the head or nozzle ", true, "Head Area - m2", "Area of head coverage in m2"},
    }};
    return t;
}

const std::array<std::string, 10>& addDirectionEntries() {
    // Order matches the positions directionEntryIndex returns.
    static const std::array<std::string, 10> e{
        "N  - North        0 deg", "NE - North East   45 deg", "E  - East         90 deg",
        "SE - South East  135 deg", "S  - South       180 deg", "SW - South West  225 deg",
        "W  - West        270 deg", "NW - North West  315 deg", "U  - Upwards",
        "D  - Downwards"};
    return e;
}

const std::array<std::string, 10>& editDirectionEntries() {
    static const std::array<std::string, 10> e{
        "N  = North       =  0 deg", "NE = North East =  45 deg", "E  = East       =  90 deg",
        "SE = South East = 135 deg", "S  = South      = 180 deg", "SW = South West = 225 deg",
        "W  = West       = 270 deg", "NW = North West = 315 deg", "U  = Upwards",
        "D  = Downwards"};
    return e;
}

// An angle that is no compass point shows as its degrees, e.g. 22 gives "22".
std::string directionWord(int d) {
    switch (d) {
    case 0:
    case 360: return "N";
    case 45: return "NE";
    case 90: return "E";
    case 135: return "SE";
    case 180: return "S";
    case 225: return "SW";
    case 270: return "W";
    case 315: return "NW";
    case 999: return "U";
    case -999: return "D";
    default: return plainInt(d);
    }
}

int directionEntryIndex(double direction) {
    // Rounded half to even first, so 44.6 gives 45 and entry 1. 0, 360 and 22 all give entry 0.
    const long long d = roundHalfEven(direction);
    switch (d) {
    case 45: return 1;
    case 90: return 2;
    case 135: return 3;
    case 180: return 4;
    case 225: return 5;
    case 270: return 6;
    case 315: return 7;
    case 999: return 8;
    case -999: return 9;
    default: return 0; // north, and an angle that is no compass point
    }
}

NumberField textNumberField(int index) {
    static const std::array<const char*, et::Count> words{
        "the pipe length",  "the head density",     "the added length",     "the pressure drop",
        "the added elbows", "the added tees",       "the hydrant flow",     "the orifice plate 'k'",
        "the Victaulic joints", "the +AF flow",     "the +AB pressure",     "the +A area",
        "the end node number"};
    // Only the end node takes nodeNumberField's largest number; `.at` throws for an index outside
    // et.
    if (index == et::EndNode) return nodeNumberField(words.at(std::size_t(index)));
    NumberField f;
    f.words = words.at(std::size_t(index));
    return f;
}

NumberField listNumberField(int index) {
    NumberField f;
    switch (index) {
    case ec::Size: f.words = "the pipe size"; break;
    // A direction is a compass word or an angle: the number an angle
    // begins with, any words after it aside.
    case ec::Direction:
        f.words = "the direction";
        f.wordsAfter = true;
        break;
    case ec::Slope: f.words = "the slope"; break;
    case ec::HeadArea: f.words = "the head area"; break;
    // PipeType, ValveType and HeadCode get a field with no words.
    default: break;
    }
    return f;
}



// Example: "0.1" gives the float nearest 0.1, widened back to double.
double fieldValue(std::string_view text) { return double(single(typedValue(text))); }

bool beginsWithNumber(std::string_view text) {
    std::string t;
    // Blanks and tabs are removed anywhere, so "- 5" still begins with a number.
    for (char ch : text)
        if (ch != ' ' && ch != '\t') t += ch;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    // A sign, then an optional point, must be followed by a digit: ".5" and "-.5" pass, "+." and
    // "-" do not.
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]));
}

// 360 gives 0, -10 gives 0 and 400 gives 359.
int wholeDirection(long long degrees) { return degrees == 360 ? 0 : int(std::clamp<long long>(degrees, 0, 359)); }

int fieldWhole(std::string_view text) {
    // Clamped to the 16-bit range before rounding: "40000" gives 32767 and "2.5" gives 2.
    const double v = std::clamp(typedValue(text), -32768.0, 32767.0);
    return int(roundHalfEven(v));
}

std::string fieldText(double value, int decimals) { return LTrim(fmtNum(value, 9, decimals)); }

std::string plainInt(long long value) { return std::to_string(value); }

std::string plainNumber(double value) { return LTrim(numTextSingle(single(value))); }

std::vector<double> collectDistinctValues(Session& s, double first, double tolerance, const std::vector<double>& values) {
    // At most 30 values fit. `first` is always kept, and once the slots are full any further
    // distinct value is dropped.
    constexpr int last = fv::ValueList + 29; // 30 entries
    auto& F = s.FloatVars;
    F[fv::ValueList] = first;
    int c = fv::ValueList;
    for (double v : values) {
        bool known = false;
        for (int k = fv::ValueList; k <= c; ++k)
            if (std::abs(float(F[std::size_t(k)] - v)) < float(tolerance)) known = true;
        if (!known && c < last) F[std::size_t(++c)] = v;
    }
    sortFloatList(s, c);
    // A copy of the sorted slots, so later use of FloatVars does not change the result.
    return std::vector<double>(F.begin() + fv::ValueList, F.begin() + c + 1);
}

int filterFieldKey(int index, int key) {
    // Backspace (8) and space (32) always pass; a comma becomes a point.
    if (key == 8 || key == 32) return key;
    if (key == 44) key = 46;
    // Only these four fields, the ones the table marks minusAllowed, let the minus sign (45)
    // through. All others start at the point (46).
    const int lowest = (index == et::AddedLength || index == et::AddedElbows || index == et::AddedTees ||
                        index == et::DevicePressure)
                           ? 45
                           : 46;
    if (key < lowest || key > 57) return 0;
    // The slash lies between the point and the digits, so it is dropped on its own.
    if (key == 47) return 0;
    return key;
}

int filterListKey(int key) { return key == 44 ? 46 : key; }

// NoHeadEntry reads "NO", so it is no head. An empty field reads as two blanks and counts as a
// head.
bool headChosen(std::string_view headCodeText) { return twoCharCode(headCodeText) != "NO"; }

bool editNoHead(std::string_view headCodeText) {
    const std::string c = twoCharCode(headCodeText);
    // In the edit dialog a lone "0" (giving "0 ") also means no head.
    return c == "NO" || c == "0 ";
}

// Only capitals count: "up" is not vertical.
bool isVerticalText(std::string_view d) { return !d.empty() && (d[0] == 'U' || d[0] == 'D'); }

std::optional<MessageRequest> addedLengthRefusal(double addedLength, bool vertical) {
    if (vertical && single(addedLength) < 0)
        return box("Added length must be > 0 for pipe going UP or DOWN", "Data Input Error", MsgIcon::Exclamation);
    return std::nullopt;
}

namespace {

// The hydrant and +AF flows: nothing below 0, and 0 while a head sits at
// the end node (with the warning when a flow was given).
ClampResult clampFlow(int index, double v, bool head) {
    ClampResult r;
    // A negative flow becomes 0, flagged as changed but with no message.
    if (single(v) < 0) {
        v = 0;
        r.changed = true;
    }
    const double limit = head ? 0 : 32000;
    // With a head the limit is 0, so a positive flow is warned about and then clamped to 0 below.
    if (head && single(v) > 0)
        r.warning = box(index == et::HydrantFlow
                            ? "You can't have a hydrant because there is already a head at end node"
                            : "You can't have an +AF flow because there is already a head at end node",
                        "Warning!", MsgIcon::Exclamation);
    if (single(v) > single(limit)) {
        v = limit;
        r.changed = true;
    }
    // The stored line keeps a hydrant flow only above 1 l/min: one the box
    // would show as 1 or less is told and set to 0, not lost at Apply.
    if (index == et::HydrantFlow && !r.warning && single(v) > 0 &&
        !hydrantFlowKept(fieldValue(fieldText(v, textFields()[std::size_t(index)].decimals)))) {
        r.warning = box("A hydrant flow of 1 l/min or less is not kept in the pipe line: the hydrant flow is set to 0",
                        "Warning!", MsgIcon::Exclamation);
        v = 0;
        r.changed = true;
    }
    r.value = v;
    return r;
}

ClampResult clampInto(double v, double lo, double hi) {
    ClampResult r;
    r.value = v;
    // A value that narrows to the bound is kept. One beyond it becomes the bound as given, not the
    // bound's float.
    if (single(v) < single(lo)) {
        r.value = lo;
        r.changed = true;
    } else if (single(v) > single(hi)) {
        r.value = hi;
        r.changed = true;
    }
    return r;
}

} // namespace

ClampResult clampAddField(int index, double v, const FieldContext& c) {
    switch (index) {
    case et::AddedLength: {
        ClampResult r;
        r.value = v;
        // Negative total: the added length becomes 0.5 - length, e.g. length 10 and added -12 give
        // -9.5, a total of 0.5.
        if (single(c.length + v) < 0) {
            r.value = 0.5 - c.length;
            r.changed = true;
        }
        // Over 999.9 in total: length 990 and added 20 give 9.9.
        if (single(c.length + r.value) > single(999.9)) {
            r.value = 999.9 - c.length;
            r.changed = true;
        }
        return r;
    }
    case et::HydrantFlow:
    case et::DeviceFlow: return clampFlow(index, v, c.head);
    case et::DevicePressure:
        // A pressure given before its flow is kept for the flow to come:
        // only a flow that is there and below 1 rules the device out.
        if (single(c.deviceFlow) == 0) return clampInto(v, 0, 20);
        return single(c.deviceFlow) < 1 ? clampInto(v, 0, 0) : clampInto(v, 0.1, 20);
    // The covered area is forced to 0 unless the device flow is at least 1.
    case et::DeviceArea: return clampInto(v, 0, single(c.deviceFlow) < 1 ? 0 : 1000);
    default: {
        const TextFieldSpec& f = textFields().at(std::size_t(index));
        return clampInto(v, f.addMin, f.addMax);
    }
    }
}

EditCheck checkEditField(int index, double v, const FieldContext& c, bool vertical) {
    EditCheck r;
    r.value = v;
    auto outside = [&](double lo, double hi) { return single(v) < single(lo) || single(v) > single(hi); };
    switch (index) {
    case et::Length:
        // Each case adds at most one message, except AddedLength, which can add two: the vertical
        // refusal first, then the total range.
        if (outside(0.01, 999.9)) r.messages.push_back(rangeBox("Pipe length must be between ", "0.01m and 999.9m"));
        break;
    case et::HeadDensity:
        if (outside(0, 100)) r.messages.push_back(rangeBox("Head Density must be between ", "0 and 100 mm/min/m2"));
        break;
    case et::AddedLength:
        if (auto m = addedLengthRefusal(v, vertical)) r.messages.push_back(*m);
        if (single(c.length + v) < 0 || single(c.length + v) > single(999.9))
            r.messages.push_back(rangeBox("Your TOTAL pipe length must be within the range of", "0m and 999.9m"));
        break;
    case et::ExtraDrop:
        if (outside(0, 9.999)) r.messages.push_back(rangeBox("Added pressure must be in the range of", "0 and 9.999 bar"));
        break;
    case et::AddedElbows:
        if (outside(-5, 99)) r.messages.push_back(rangeBox("Added elbows must be in the range of", "-5 and 99"));
        break;
    case et::AddedTees:
        if (outside(-5, 99)) r.messages.push_back(rangeBox("Added tees must be in the range of", "-5 and 99"));
        break;
    case et::HydrantFlow: {
        // The hydrant flow is clamped and may warn, but it is never refused.
        ClampResult k = clampFlow(index, v, c.head);
        r.value = k.value;
        r.warning = k.warning;
        break;
    }
    case et::OrificeK:
        if (outside(0, 9999))
            r.messages.push_back(rangeBox("The orifice plate K-factor must be between ", "0 and 9999"));
        break;
    case et::VjCouplings:
        if (outside(0, 99))
            r.messages.push_back(rangeBox("The number of victaulic joints must be between ", "0 and 99"));
        break;
    case et::DeviceFlow:
        if (c.head) {
            if (single(v) > 0)
                r.messages.push_back(rangeBox("You can't have an added +AF flow because",
                                              "there is already a head at end node", CRLF));
        } else if (single(v) != 0 && outside(10, 32000)) {
            // An empty or zero flow is no device; only a device is held to its range.
            r.messages.push_back(rangeBox("The added +AF flow must be between", "10 and 32000 l/min", CRLF));
        }
        break;
    case et::DevicePressure:
        if (c.head) {
            if (single(v) > 0)
                r.messages.push_back(rangeBox("You can't have an added +AB Pressure because",
                                              "there is already a head at end node", CRLF));
        } else if (outside(0, 20)) {
            r.messages.push_back(rangeBox("The added +AB pressure must be between", "0 and 20 bar", CRLF));
        }
        break;
    // The area is clamped silently, with no message.
    case et::DeviceArea: r.value = clampInto(v, 0, single(c.deviceFlow) < 1 ? 0 : 1000).value; break;
    default: break;
    }
    return r;
}

OptionalItems checkOptionalItems(const OptionalInputs& in) {
    OptionalItems o;
    if (!headChosen(in.headCode)) {
        o.headEnabled = false;
        // A hydrant flow wins over device values: with both above 0, the device fields are zeroed.
        if (single(in.hydrantFlow) > 0) {
            o.hydrantEnabled = true;
            o.deviceEnabled = false;
            o.zeroDevice = true;
        } else if (single(in.deviceFlow) > 0 || single(in.devicePressure) > 0 || single(in.deviceArea) > 0) {
            o.hydrantEnabled = false;
            o.deviceEnabled = true;
            o.zeroHydrant = true;
        } else {
            o.hydrantEnabled = true;
            o.deviceEnabled = true;
        }
    } else {
        // With a head, only the head fields stay enabled and the device fields become "0";
        // zeroHydrant is not set.
        o.zeroDevice = true;
        o.hydrantEnabled = false;
        o.deviceEnabled = false;
        o.headEnabled = true;
    }
    // For a vertical pipe addedLengthEnabled stays unset, and a positive added length only brings
    // the warning.
    if (isVerticalText(in.direction)) {
        if (single(in.addedLength) > 0)
            o.warning = "Take care when using the \xE2\x80\x98" "Added length' with pipes going UP or DOWN";
    } else {
        o.addedLengthEnabled = true;
    }
    return o;
}

std::vector<int> offeredSizes(const Session& s, int type, int minSize) {
    std::vector<int> sizes;
    // A type outside 1..MaxPdtPipeTypes offers nothing.
    if (type < 1 || type > MaxPdtPipeTypes) return sizes;
    const int n = std::clamp(s.IntVars[iv::PipeSizeCount], 0, MaxPdtSizes);
    for (int i = 1; i <= n; ++i) {
        // Slots whose bore is 1 mm or less are not offered.
        if (s.pipeData.BoreTable[std::size_t(type)][std::size_t(i)] <= 1.0) continue;
        const int size = s.pipeData.nominalSizeOf(type, i);
        if (size >= minSize) sizes.push_back(size);
    }
    return sizes;
}

bool sizeOffered(const Session& s, int type, int size) {
    const auto sizes = offeredSizes(s, type);
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

int nearestSize(const Session& s, int type, int size) {
    double best = 9999.9;
    int choice = 0;
    // INT_MIN as minSize lets every offered slot compete.
    for (int n : offeredSizes(s, type, std::numeric_limits<int>::min())) {
        const double d = std::abs(double(n) - size);
        // `<=` makes the later of two equally near sizes win. choice stays 0 when the type offers
        // none.
        if (d <= best) {
            best = d;
            choice = n;
        }
    }
    return choice;
}

MessageRequest nearestSizeMessage(int size, int nearest) {
    // The title alone names the size taken, and not every desktop shows a
    // message's title in full: the text names it too.
    return box(" " + plainInt(size) + " mm pipe is not available for selected pipe type" + CRLF +
                   "The nearest size of this pipe type, " + plainInt(nearest) + " mm, will be used",
               "Nearest applicable size of " + plainInt(nearest) + " mm will be used", MsgIcon::Information);
}

int pipeTypeOf(const Session& s, std::string_view name) {
    int t = 1;
    const int n = std::clamp(s.IntVars[iv::PipeTypeCount], 0, MaxPdtPipeTypes);
    // Compares with column 1 of each name row; the last exact match wins, and 1 stands when none
    // matches.
    for (int r = 1; r <= n; ++r)
        if (s.pipeData.PipeTypeNames[std::size_t(r)][1] == name) t = r;
    return t;
}

std::optional<int> choosePipeType(Session& s, std::string_view typeName) {
    auto& I = s.IntVars;
    const int size = I[iv::DialogPipeSize];
    const int t = pipeTypeOf(s, typeName);
    // The type is stored even when the size is kept and nullopt is returned.
    I[iv::DialogPipeType] = t;
    // Sizes below 2 are left as they are, with no check against the type.
    if (size < 2 || sizeOffered(s, t, size)) return std::nullopt;
    const int n = nearestSize(s, t, size);
    const MessageRequest m = nearestSizeMessage(size, n);
    msgBox(s, m.text, m.buttons, m.icon, m.title);
    I[iv::DialogPipeSize] = n;
    return n;
}

SizeLeave leaveSizeField(const Session& s, int type, std::string_view text) {
    // Clamped to 0..1000 and floored: "25.9" gives 25.
    double v = std::clamp(typedValue(text), 0.0, 1000.0);
    const int size = int(std::floor(v));
    SizeLeave r;
    if (size < 2 || sizeOffered(s, type, size)) {
        r.size = size;
        return r;
    }
    r.size = nearestSize(s, type, size);
    r.replaced = true;
    return r;
}

DirectionLeave leaveDirectionField(std::string_view text, std::string_view slopeText) {
    DirectionLeave r;
    std::string c = twoCharCode(text);
    int d = -1;
    double v = fieldValue(slopeText);
    static const std::array<std::pair<const char*, int>, 10> codes{{{"N ", 0}, {"NE", 45}, {"E ", 90}, {"SE", 135},
                                                                     {"S ", 180}, {"SW", 225}, {"W ", 270},
                                                                     {"NW", 315}, {"U ", 999}, {"D ", -999}}};
    for (const auto& [code, deg] : codes)
        if (c == code) d = deg;
    // Up or down forces the slope text to 0.
    if (d == 999 || d == -999) v = 0;
    if (d == -1) {
        // Not a code, so the text is read as a number. "400" gives 359, flagged limited; "360"
        // gives 0, not limited; "-5" gives 0, limited. The field then shows the plain degrees.
        const long long n = roundHalfEven(std::clamp(typedValue(text), -1e9, 1e9));
        d = wholeDirection(n);
        r.limited = d != n && n != 360;
        c = plainInt(d);
    }
    r.text = c;
    r.direction = d;
    r.slopeText = fieldText(v, 2);
    return r;
}

NumberLeave leaveSlopeField(std::string_view text, int dialogDirection) {
    NumberLeave r;
    double v = fieldValue(text);
    // Example: 95 gives 89 and is flagged limited.
    if (v < -89) {
        v = -89;
        r.limited = true;
    } else if (v > 89) {
        v = 89;
        r.limited = true;
    }
    // For an up or down direction the slope becomes 0 without the limited flag, even if it was
    // clamped.
    if (dialogDirection == 999 || dialogDirection == -999) {
        v = 0;
        r.limited = false;
    }
    r.value = v;
    r.text = fieldText(v, 2);
    return r;
}

NumberLeave leaveAreaField(std::string_view text) {
    NumberLeave r;
    double v = fieldValue(text);
    // Example: 60 gives 50, flagged limited, shown as "50.000" if fmtNum keeps the three decimals.
    if (v < 0) {
        v = 0;
        r.limited = true;
    } else if (v > 50) {
        v = 50;
        r.limited = true;
    }
    r.value = v;
    r.text = fieldText(v, 3);
    return r;
}

} // namespace qor
