// Field map, key filter, number forms and Issue proposal of the header fields.
#include "projectdata/header_fields.h"

#include <array>
#include <cctype>

#include "core/format.h"
#include "core/header_lines.h"
#include "core/session.h"
#include "core/settings_io.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/text_encoding.h"
#include "core/hosts.h"

namespace qor {

namespace {

// One entry per header field, in field-number order: the four-letter key its remembered replies
// carry, and the text Apply writes into the field when it is left empty.
struct FieldDef {
    const char* key;
    const char* fallback; // default on Apply (the pipe data file excepted)
};

// Entry 4, the design authority, has an empty key: replyKeyOfField gives "" for it, and
// fieldOfReplyKey never reaches it because keys shorter than four characters return -1 first. The
// PIPE fallback is never used, since fieldDefault takes the session's pipe data file name instead.
constexpr std::array<FieldDef, HeaderFieldCount> Fields{{
    {"PROJ", "---"},
    {"ADDR", "---"},
    {"PNUM", "---"},
    {"DESI", "---"},
    {"", "BS 9251"},
    {"INSC", "---"},
    {"FLUI", "Water"},
    {"WELD", "0"},
    {"PIPE", ""},
    {"AREF", "Most Unfavourable"},
    {"INST", "1"},
    {"HAZC", "Domestic"},
    {"DENS", "0.00"},
    {"AMAO", "0"},
    {"DRGN", "---"},
    {"ISSU", "---"},
}};

// Guards every table lookup, so an out-of-range field gets an empty string rather than an index
// past the array.
bool validField(int field) { return field >= 0 && field < HeaderFieldCount; }

} // namespace

int headerLineOfField(int field) { return field <= 8 ? field + 1 : field + 2; }

// The captions are the header lines' own.
const char* fieldCaption(int field) { return validField(field) ? hl::caption(headerLineOfField(field)) : ""; }

const char* replyKeyOfField(int field) { return validField(field) ? Fields[size_t(field)].key : ""; }

// "flui=Water" is upper-cased to "FLUI" and gives field 6. PIPE replies are refused, so the pipe
// data file list comes from the folder search alone.
int fieldOfReplyKey(const std::string& reply) {
    const std::string key = settings_io::upper1252(reply.substr(0, 4));
    if (key.size() < 4 || key == "PIPE") return -1;
    for (int i = 0; i < HeaderFieldCount; ++i)
        if (key == Fields[size_t(i)].key) return i;
    return -1;
}

std::string fieldDefault(const Session& s, int field) {
    if (field == pf::PipeDataFile) return s.sd[sdv::PipeDataFileName];
    return validField(field) ? Fields[size_t(field)].fallback : "";
}

// Backspace (8) and blank pass before any other test. For example, in the density field ','
// becomes '.', '5' passes and 'a' gives 0; in a text field every key passes.
char filterFieldKey(int field, char key) {
    if (key == 8 || key == ' ') return key;
    if (key == ',') key = '.';
    const bool digit = key >= '0' && key <= '9';
    return !isNumberField(field) || digit || key == '.' ? key : 0;
}

bool isNumberField(int field) {
    return field == pf::WeldedElbows || field == pf::DesignDensity || field == pf::DesignArea;
}

NumberField headerNumberField(int field) {
    switch (field) {
    case pf::WeldedElbows: return {"the welded elbows size", 9999};
    case pf::DesignDensity: return {"the design density", 999.99};
    case pf::DesignArea: return {"the design area", 999999, true};
    default: return {};
    }
}

// The value is narrowed to float before formatting. Widths 4, 6 and 6 fit the largest numbers
// headerNumberField allows: 9999, 999.99 and 999999.
std::string headerNumberText(int field, double value) {
    const float v = float(value);
    switch (field) {
    case pf::WeldedElbows: return LTrim(fmtNum(v, 4, 0));
    case pf::DesignDensity: return LTrim(fmtNum(v, 6, 2));
    case pf::DesignArea: return LTrim(fmtNum(v, 6, 0));
    default: return {};
    }
}

std::string reformatField(int field, const std::string& text) {
    if (!isNumberField(field)) return text;
    const TypedNumber n = readTypedNumber(text, headerNumberField(field));
    return n ? headerNumberText(field, n.value) : text;
}

// At least one digit is needed in the whole or the fraction part, and an exponent needs digits of
// its own: "-.5e3" is true, while "." and "1e" are false.
bool isNumericText(const std::string& text) {
    const std::string t = Trim(text);
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
    }
    if (!digits) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool exp = false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, exp = true;
        if (!exp) return false;
    }
    return i == t.size();
}

// "Issue 3 : <date>" yields the text " 3 " between index 5 and the colon, so the proposal is
// "Issue 4 : <date>". An empty or "---" field proposes "Issue 1".
IssueProposal proposeIssue(const std::string& issueField, const std::string& dateText) {
    IssueProposal r;
    long long n = 1;
    std::string t = Trim(issueField);
    bool recognised = false;
    if (t.rfind("Issue", 0) == 0) {
        const auto colon = t.find(':');
        if (colon == std::string::npos) {
            r.malformed = true;
            return r;
        }
        // When the colon stands at or before index 5 ("Issue:"), t becomes empty, which is then
        // treated like an empty field and proposes Issue 1.
        t = Trim(colon > 5 ? t.substr(5, colon - 5) : std::string());
        if (isNumericText(t)) {
            const TypedNumber number = readTypedNumber(t, IssueNumberField);
            if (!number) {
                r.fault = number.fault;
                r.number = t;
                return r;
            }
            // This is half-even rounding: "3.5" plus 1 is 4.5, which gives 4.
            n = roundHalfEven(number.value + 1);
            recognised = true;
        }
    }
    // Text of another form, such as "Issue A :" or "Draft", gets no proposal and no fault.
    if (!t.empty() && t != "---" && !recognised) return r;
    r.propose = true;
    r.text = "Issue " + std::to_string(n) + " : " + dateText;
    return r;
}

std::string issueQuestion(const std::string& proposal) {
    return "Do you with to use the Issue number and Date?   \r\n\r\n" + proposal;
}

} // namespace qor
