#include "platform/office/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace qv::office {

namespace {

// The built-in formats as the spreadsheet shows them in Chinese (zh-CN): its short dates, the
// yuan in the currency and accounting formats, the Chinese dates and times of ids 27-36 and 50-58.
const char* const kBuiltin[] = {
    "General", "0", "0.00", "#,##0", "#,##0.00", "\"￥\"#,##0;\"￥\"\\-#,##0", "\"￥\"#,##0;[Red]\"￥\"\\-#,##0",
    "\"￥\"#,##0.00;\"￥\"\\-#,##0.00", "\"￥\"#,##0.00;[Red]\"￥\"\\-#,##0.00", "0%", "0.00%", "0.00E+00", "# ?/?",
    "# ?\?/??", "yyyy/m/d", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "h:mm", "h:mm:ss",
    "yyyy/m/d h:mm"};

const char* const kYearMonth = "yyyy\"年\"m\"月\"";
const char* const kMonthDay = "m\"月\"d\"日\"";
const char* const kHourMinute = "h\"时\"mm\"分\"";
const char* const kHourMinuteSecond = "h\"时\"mm\"分\"ss\"秒\"";
const char* const kNoonHourMinute = "上午/下午h\"时\"mm\"分\"";
const char* const kNoonHourMinuteSecond = "上午/下午h\"时\"mm\"分\"ss\"秒\"";

const char* const kNotFinite = "#NUM!";
const char* const kOutOfRange = "###";
const char* const kDateOutOfRange = "####";
// The last serial a date shows: 9999-12-31.
constexpr double kLastDateSerial = 2958465;
// Up to here a double holds every whole number, and a fraction's parts fit in 64 bits.
constexpr double kExactWhole = 9007199254740992.0;  // 2^53
// Denominator places past fifteen find nothing a double could tell apart.
constexpr int kMaxDenominatorPlaces = 15;
// Fractions of a second the spreadsheet shows; further places show zeros.
constexpr int kMaxSecondPlaces = 3;
// A column of usual width: General shows small magnitudes in decimals while they fit it.
constexpr std::size_t kUsualWidth = 11;

// A text cut to what a cell shows, at a whole UTF-8 character.
std::string CutToCell(std::string text) {
    if (text.size() <= kMaxShownLength) return text;
    std::size_t end = kMaxShownLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// Splits a code into its sections at ";" outside quotes, brackets and escapes.
std::vector<std::string> Sections(const std::string& code) {
    std::vector<std::string> out(1);
    bool quote = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\\' && !quote && i + 1 < code.size()) {
            out.back() += c;
            out.back() += code[++i];
            continue;
        }
        if (c == '"') quote = !quote;
        else if (c == '[' && !quote) bracket = true;
        else if (c == ']' && !quote) bracket = false;
        if (c == ';' && !quote && !bracket) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The decimal digits of |v| rounded half away from zero to decimals places, from its first 15
// significant digits (so 2.675 shows as 2.68, as in the spreadsheet, not 2.67).
void RoundDigits(double v, int decimals, std::string& intPart, std::string& fracPart) {
    v = std::fabs(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* e = std::strchr(buf, 'e');
    if (!e) {
        // Not finite: the callers show those otherwise; zero keeps this defined.
        intPart = "0";
        fracPart.assign(static_cast<std::size_t>(std::max(0, decimals)), '0');
        return;
    }
    std::string mantissa;
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') mantissa += *p;
    int exp10 = std::atoi(e + 1);
    // digits = mantissa, the decimal point after (exp10 + 1) digits.
    int pointPos = exp10 + 1;
    std::string digits = mantissa;
    if (pointPos <= 0) {
        digits.insert(0, static_cast<std::size_t>(-pointPos + 1), '0');
        pointPos = 1;
    }
    if (static_cast<int>(digits.size()) < pointPos + decimals + 1) digits.append(static_cast<std::size_t>(pointPos + decimals + 1 - static_cast<int>(digits.size())), '0');
    const int keep = pointPos + decimals;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i)] = '0';
            else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    intPart = digits.substr(0, static_cast<std::size_t>(pointPos));
    fracPart = digits.substr(static_cast<std::size_t>(pointPos));
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
}

std::string Group(const std::string& digits) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

// Days since 1899-12-30 with the spreadsheet's 1900 leap-year day (serial 60 = 29 Feb 1900);
// serial 0 is 0 January 1900.
void SerialToDate(long serial, int& y, int& m, int& d) {
    if (serial == 0) {
        // The day before 1900-01-01, as the spreadsheet shows it.
        y = 1900, m = 1, d = 0;
        return;
    }
    if (serial == 60) {
        y = 1900, m = 2, d = 29;
        return;
    }
    if (serial < 60) ++serial;
    // Civil date from days since 1970-01-01.
    long z = serial - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string Two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// ---- Chinese numerals ([DBNum1] lower case, [DBNum2] the capitals of amounts, [DBNum3]
// full-width digits with units) ----

const char* const kDigitsLower[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kDigitsUpper[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kDigitsWide[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

const char* ChineseDigit(int style, int d) { return (style == 2 ? kDigitsUpper : style == 3 ? kDigitsWide : kDigitsLower)[d]; }

// Digits one by one ("2020" -> "二〇二〇").
std::string ChineseDigits(const std::string& digits, int style) {
    std::string out;
    for (char c : digits) out += c >= '0' && c <= '9' ? ChineseDigit(style, c - '0') : std::string(1, c);
    return out;
}

// A whole number with its units ("1005" -> "一千〇五", "120034" -> "一十二万〇三十四"); in
// dates, ten to nineteen lose their leading one ("十二月").
std::string ChineseInteger(const std::string& digitsIn, int style, bool date) {
    const std::size_t first = digitsIn.find_first_not_of('0');
    if (first == std::string::npos) return ChineseDigit(style, 0);
    const std::string digits = digitsIn.substr(first);
    if (digits.size() > 16) return ChineseDigits(digits, style);
    const char* const units[] = {"", style == 2 ? "拾" : "十", style == 2 ? "佰" : "百", style == 2 ? "仟" : "千"};
    const char* const groups[] = {"", "万", "亿", "万亿"};
    std::string out;
    bool pendingZero = false;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t place = n - 1 - i;
        const int d = digits[i] - '0';
        if (d == 0) {
            pendingZero = !out.empty();
        } else {
            if (pendingZero) out += ChineseDigit(style, 0);
            pendingZero = false;
            out += ChineseDigit(style, d);
            out += units[place % 4];
        }
        if (place % 4 == 0 && place > 0) {
            // A group's name follows it when the group has a digit.
            const std::size_t groupStart = i >= 3 ? i - 3 : 0;
            if (digits.find_first_not_of('0', groupStart) <= i) out += groups[place / 4];
        }
    }
    if (date && n == 2 && digits[0] == '1') out.erase(0, std::strlen(ChineseDigit(style, 1)));
    return out;
}

// A formatted number's digits in Chinese: whole numbers with units, digits after a point one
// by one; the rest of the text stays.
std::string ChineseNumberText(const std::string& text, int style) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        const std::string run = text.substr(i, j - i);
        out += i > 0 && text[i - 1] == '.' ? ChineseDigits(run, style) : ChineseInteger(run, style, false);
        i = j;
    }
    return out;
}

// The [DBNum1]..[DBNum3] of a section; 0 when none.
int ChineseNumeralStyle(const std::string& section) {
    bool quote = false;
    for (std::size_t i = 0; i + 7 < section.size(); ++i) {
        if (section[i] == '"') quote = !quote;
        if (quote || section[i] != '[') continue;
        std::string name;
        for (std::size_t k = i + 1; k < section.size() && k < i + 7; ++k) name += Lower(section[k]);
        if (name == "dbnum1" || name == "dbnum2" || name == "dbnum3")
            if (section[i + 7] == ']') return name[5] - '0';
    }
    return 0;
}

// A section's condition ("[<=999]"); false when it has none.
bool SectionCondition(const std::string& section, std::string& op, double& value) {
    bool quote = false;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == '"') quote = !quote;
        if (quote || section[i] != '[') continue;
        std::size_t j = i + 1;
        while (j < section.size() && (section[j] == '<' || section[j] == '>' || section[j] == '=')) ++j;
        if (j == i + 1) continue;
        op = section.substr(i + 1, j - i - 1);
        const std::size_t close = section.find(']', j);
        if (close == std::string::npos) return false;
        value = std::atof(section.substr(j, close - j).c_str());
        return true;
    }
    return false;
}

bool Satisfies(double v, const std::string& op, double value) {
    if (op == "<") return v < value;
    if (op == "<=" || op == "=<") return v <= value;
    if (op == ">") return v > value;
    if (op == ">=" || op == "=>") return v >= value;
    if (op == "=") return v == value;
    if (op == "<>") return v != value;
    return false;
}

struct Token {
    enum Kind { Literal, Date, Digit, Point, Comma, Percent, Exp, TextAt } kind;
    std::string text;
};

// Tokens of one section; brackets are dropped except a currency symbol "[$X-nnn]".
std::vector<Token> Tokenize(const std::string& s, bool date) {
    std::vector<Token> out;
    auto lit = [&](const std::string& t) {
        if (!out.empty() && out.back().kind == Token::Literal) out.back().text += t;
        else out.push_back({Token::Literal, t});
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            std::size_t j = s.find('"', i + 1);
            if (j == std::string::npos) j = s.size();
            lit(s.substr(i + 1, j - i - 1));
            i = j;
        } else if (c == '\\' && i + 1 < s.size()) {
            // One escaped character; a multi-byte UTF-8 character is taken whole.
            std::size_t j = i + 2;
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
            lit(s.substr(i + 1, j - i - 1));
            i = j - 1;
        } else if ((c == '_' || c == '*') && i + 1 < s.size()) {
            // "_x" leaves the room of x, "*x" fills with x; either takes x whole, whatever its bytes.
            if (c == '_') lit(" ");
            ++i;
            while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
        } else if (c == '[') {
            std::size_t j = s.find(']', i);
            if (j == std::string::npos) j = s.size();
            const std::string inner = s.substr(i + 1, j - i - 1);
            if (!inner.empty() && inner[0] == '$') lit(inner.substr(1, inner.find('-') == std::string::npos ? std::string::npos : inner.find('-') - 1));
            else if (date && !inner.empty() && (Lower(inner[0]) == 'h' || Lower(inner[0]) == 'm' || Lower(inner[0]) == 's'))
                out.push_back({Token::Date, "[" + inner + "]"});
            i = j;
        } else if (c == '@') {
            out.push_back({Token::TextAt, "@"});
        } else if (date) {
            const char l = Lower(c);
            if (l == 'y' || l == 'm' || l == 'd' || l == 'h' || l == 's' || l == 'e') {
                std::size_t j = i;
                while (j < s.size() && Lower(s[j]) == l) ++j;
                std::string t(j - i, l);
                out.push_back({Token::Date, t});
                i = j - 1;
            } else if (s.compare(i, std::strlen("上午/下午"), "上午/下午") == 0) {
                out.push_back({Token::Date, "上午/下午"});
                i += std::strlen("上午/下午") - 1;
            } else if (s.compare(i, 5, "AM/PM") == 0 || s.compare(i, 5, "am/pm") == 0) {
                out.push_back({Token::Date, "AM/PM"});
                i += 4;
            } else if (s.compare(i, 3, "A/P") == 0 || s.compare(i, 3, "a/p") == 0) {
                out.push_back({Token::Date, "A/P"});
                i += 2;
            } else if (c == '0' && !out.empty() && out.back().kind == Token::Point) {
                std::size_t j = i;
                while (j < s.size() && s[j] == '0') ++j;
                out.push_back({Token::Date, std::string(j - i, '0')});
                i = j - 1;
            } else if (c == '.' && i + 1 < s.size() && s[i + 1] == '0') {
                out.push_back({Token::Point, "."});
            } else {
                lit(std::string(1, c));
            }
        } else if (c == '0' || c == '#' || c == '?') {
            out.push_back({Token::Digit, std::string(1, c)});
        } else if (c == '.') {
            out.push_back({Token::Point, "."});
        } else if (c == ',') {
            out.push_back({Token::Comma, ","});
        } else if (c == '%') {
            out.push_back({Token::Percent, "%"});
        } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
            out.push_back({Token::Exp, std::string(1, s[i + 1])});
            ++i;
        } else {
            lit(std::string(1, c));
        }
    }
    return out;
}

bool HasDateTokens(const std::string& section) {
    bool quote = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') quote = !quote;
        if (quote) continue;
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t j = section.find(']', i);
            const std::string inner = section.substr(i + 1, j == std::string::npos ? std::string::npos : j - i - 1);
            if (!inner.empty() && (Lower(inner[0]) == 'h' || Lower(inner[0]) == 's' || (Lower(inner[0]) == 'm' && inner.find(':') == std::string::npos && inner.size() <= 2)))
                return true;
            if (j == std::string::npos) break;
            i = j;
            continue;
        }
        const char l = Lower(c);
        if (l == 'y' || l == 'd' || l == 'h' || l == 's' || l == 'm') return true;
        // Noon markers alone ("A/P") make a time as well.
        if (l == 'a' && i + 2 < section.size() && section[i + 1] == '/' && Lower(section[i + 2]) == 'p') return true;
        if (section.compare(i, std::strlen("上午/下午"), "上午/下午") == 0) return true;
    }
    return false;
}

// A date serial taken apart into what the tokens of a date format show.
struct DateTimeParts {
    long days = 0;
    long secondsOfDay = 0;
    long fraction = 0;     // of the second, in fracDigits places
    int fracDigits = 0;    // the places computed: at most kMaxSecondPlaces
    int shownDigits = 0;   // the places the format asks for; those past fracDigits show zeros
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    bool ampm = false;
};

// Rounds to the second's places the format shows before splitting, so 23:59:59.5 in "hh:mm:ss"
// carries into the next day rather than showing 60 seconds.
DateTimeParts SplitDateSerial(double v, const std::vector<Token>& tokens) {
    DateTimeParts p;
    int fracDigits = 0;
    for (const Token& t : tokens) {
        if (t.kind == Token::Date && (t.text == "AM/PM" || t.text == "A/P" || t.text == "上午/下午")) p.ampm = true;
        if (t.kind == Token::Date && t.text[0] == '0') fracDigits = static_cast<int>(t.text.size());
    }
    p.shownDigits = fracDigits;
    p.fracDigits = std::min(fracDigits, kMaxSecondPlaces);
    const double scale = std::pow(10.0, p.fracDigits);
    double totalUnits = std::round(v * 86400.0 * scale);
    p.days = static_cast<long>(std::floor(totalUnits / (86400.0 * scale)));
    double rest = totalUnits - static_cast<double>(p.days) * 86400.0 * scale;
    p.secondsOfDay = static_cast<long>(rest / scale);
    p.fraction = static_cast<long>(rest - static_cast<double>(p.secondsOfDay) * scale);
    SerialToDate(p.days, p.year, p.month, p.day);
    p.hour = static_cast<int>(p.secondsOfDay / 3600);
    p.minute = static_cast<int>(p.secondsOfDay / 60 % 60);
    p.second = static_cast<int>(p.secondsOfDay % 60);
    return p;
}

// Numbers of the date in Chinese numerals when the section asks for them; years digit by digit.
std::string DateNumber(const std::string& digits, int chinese) { return chinese ? ChineseInteger(digits, chinese, true) : digits; }

// Minutes right after hours or right before seconds; else the month.
bool MeansMinutes(const std::vector<Token>& tokens, std::size_t i) {
    for (std::size_t j = i; j-- > 0;) {
        if (tokens[j].kind != Token::Date) continue;
        if (tokens[j].text[0] == 'h' || tokens[j].text.rfind("[h", 0) == 0) return true;
        break;
    }
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind == Token::Date) return tokens[j].text[0] == 's';
    }
    return false;
}

void AppendYear(char k, std::size_t n, const DateTimeParts& p, int chinese, std::string& out) {
    const std::string year = (n <= 2 && k == 'y') ? Two(p.year % 100) : std::to_string(p.year);
    out += chinese ? ChineseDigits(year, chinese) : year;
}

void AppendMonthOrMinutes(const std::vector<Token>& tokens, std::size_t i, const DateTimeParts& p, int chinese, std::string& out) {
    const std::size_t n = tokens[i].text.size();
    if (MeansMinutes(tokens, i)) out += DateNumber(n >= 2 ? Two(p.minute) : std::to_string(p.minute), chinese);
    else if (n == 1) out += DateNumber(std::to_string(p.month), chinese);
    else if (n == 2) out += DateNumber(Two(p.month), chinese);
    else if (n == 3) out += std::string(kMonths[p.month - 1]).substr(0, 3);
    else if (n == 5) out += std::string(kMonths[p.month - 1]).substr(0, 1);
    else out += kMonths[p.month - 1];
}

void AppendDay(std::size_t n, const DateTimeParts& p, int chinese, std::string& out) {
    if (n == 1) out += DateNumber(std::to_string(p.day), chinese);
    else if (n == 2) out += DateNumber(Two(p.day), chinese);
    else {
        const int weekday = static_cast<int>(((p.days - 1) % 7 + 7) % 7);  // serial 1 was a Sunday
        out += n == 3 ? std::string(kDays[weekday]).substr(0, 3) : kDays[weekday];
    }
}

void AppendHour(std::size_t n, const DateTimeParts& p, int chinese, std::string& out) {
    int h = p.hour;
    if (p.ampm) h = h % 12 == 0 ? 12 : h % 12;
    out += DateNumber(n >= 2 ? Two(h) : std::to_string(h), chinese);
}

// "[h]", "[mm]", "[ss]": the time elapsed in that unit, days included.
void AppendElapsed(const std::string& token, const DateTimeParts& p, std::string& out) {
    const char unit = Lower(token[1]);
    const long total = p.days * 86400 + p.secondsOfDay;
    const long value = unit == 'h' ? total / 3600 : unit == 'm' ? total / 60 : total;
    // "[hh]" shows at least two digits, as many as its letters.
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", static_cast<int>(std::min<std::size_t>(token.size() - 2, 20)), value);
    out += b;
}

void AppendSecondFraction(const DateTimeParts& p, std::string& out) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", p.fracDigits, p.fraction);
    out += b;
    out.append(static_cast<std::size_t>(p.shownDigits - p.fracDigits), '0');
}

void AppendNoon(const std::string& token, int hour, std::string& out) {
    if (token == "AM/PM") out += hour < 12 ? "AM" : "PM";
    else if (token == "A/P") out += hour < 12 ? "A" : "P";
    else if (token == "上午/下午") out += hour < 12 ? "上午" : "下午";
}

// A month and minutes share "m": the tokens around tell them apart, so this takes them all.
void AppendDateToken(const std::vector<Token>& tokens, std::size_t i, const DateTimeParts& p, int chinese, std::string& out) {
    const std::string& text = tokens[i].text;
    const char k = text[0];
    const std::size_t n = text.size();
    if (k == 'y' || k == 'e') AppendYear(k, n, p, chinese, out);
    else if (k == 'm') AppendMonthOrMinutes(tokens, i, p, chinese, out);
    else if (k == 'd') AppendDay(n, p, chinese, out);
    else if (k == 'h') AppendHour(n, p, chinese, out);
    else if (k == 's') out += DateNumber(n >= 2 ? Two(p.second) : std::to_string(p.second), chinese);
    else if (k == '[') AppendElapsed(text, p, out);
    else if (k == '0') AppendSecondFraction(p, out);
    else AppendNoon(text, p.hour, out);
}

std::string FormatDate(double v, const std::vector<Token>& tokens, int chinese) {
    const DateTimeParts parts = SplitDateSerial(v, tokens);
    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Date) AppendDateToken(tokens, i, parts, chinese, out);
        else if (t.kind == Token::Point) out += '.';
        else out += t.text;
    }
    return out;
}

// x * 10^n in steps, so that neither the power nor a partial product overflows or vanishes
// before the value itself does (1e-323 in a scientific format, "%" many times over).
double TimesPowerOfTen(double x, long n) {
    while (n != 0 && x != 0 && std::isfinite(x)) {
        const long step = std::clamp(n, -300L, 300L);
        x *= std::pow(10.0, static_cast<double>(step));
        n -= step;
    }
    return x;
}

// What the placeholders of a number section ask for.
struct DigitLayout {
    int intZeros = 0, intPlaces = 0, fracPlaces = 0, percents = 0, scaleCommas = 0;
    bool point = false, grouping = false, exp = false;
    int expZeros = 0;
    char expSign = '+';
    std::vector<char> fracKinds;  // "0", "#" or "?" of each decimal place
};

// A comma after the last digit place, or one before the point not followed by a digit place,
// divides by a thousand; another before the point groups the whole digits.
DigitLayout ReadDigitLayout(const std::vector<Token>& tokens) {
    DigitLayout l;
    int lastDigit = -1;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Digit) lastDigit = static_cast<int>(i);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Exp) {
            l.exp = true;
            l.expSign = t.text[0];
        } else if (t.kind == Token::Digit) {
            if (l.exp) ++l.expZeros;
            else if (l.point) {
                ++l.fracPlaces;
                l.fracKinds.push_back(t.text[0]);
            } else {
                ++l.intPlaces;
                if (t.text[0] == '0') ++l.intZeros;
            }
        } else if (t.kind == Token::Point && !l.exp) {
            l.point = true;
        } else if (t.kind == Token::Comma) {
            if (static_cast<int>(i) > lastDigit || (!l.point && i + 1 < tokens.size() && tokens[i + 1].kind != Token::Digit)) ++l.scaleCommas;
            else if (!l.point) l.grouping = true;
        } else if (t.kind == Token::Percent) {
            ++l.percents;
        }
    }
    return l;
}

// |v| scaled by the section's "%" and thousands commas and, in a scientific format, brought to
// its mantissa with the exponent; false when it is past what a double holds.
bool ScaleToLayout(double v, const DigitLayout& l, double& x, int& exponent) {
    x = TimesPowerOfTen(std::fabs(v), 2L * l.percents - 3L * l.scaleCommas);
    if (!std::isfinite(x)) return false;
    exponent = 0;
    if (l.exp && x != 0) {
        exponent = static_cast<int>(std::floor(std::log10(x)));
        // Several whole places ("##0.0E+0") keep the exponent a multiple of their count.
        if (l.intPlaces > 1) exponent = static_cast<int>(std::floor(static_cast<double>(exponent) / l.intPlaces)) * l.intPlaces;
        else exponent -= std::max(0, l.intPlaces - 1);
        x = TimesPowerOfTen(x, -static_cast<long>(exponent));
        if (!std::isfinite(x)) return false;
    }
    return true;
}

// The whole and decimal digits of x rounded to the section's places; a mantissa that rounds up
// past its places ("9.96" in "0.0E+0") moves to the next exponent.
void RoundToLayout(double x, const DigitLayout& l, int& exponent, std::string& ip, std::string& fp) {
    RoundDigits(x, l.fracPlaces, ip, fp);
    if (l.exp && ip.size() > static_cast<std::size_t>(std::max(1, l.intPlaces))) {
        exponent += 1;
        RoundDigits(x / 10, l.fracPlaces, ip, fp);
    }
    if (ip == "0" && l.intZeros == 0) ip.clear();
    if (static_cast<int>(ip.size()) < l.intZeros) ip.insert(0, static_cast<std::size_t>(l.intZeros) - ip.size(), '0');
}

// Literals between the whole part's places ("000-0000") and "?" places spread its digits one
// per place, from the right, the leftmost place taking what remains.
bool SpreadsWholeDigits(const std::vector<Token>& tokens, bool grouping) {
    int firstInt = -1, lastInt = -1;
    bool questions = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point || tokens[i].kind == Token::Exp) break;
        if (tokens[i].kind != Token::Digit) continue;
        if (firstInt < 0) firstInt = static_cast<int>(i);
        lastInt = static_cast<int>(i);
        questions = questions || tokens[i].text[0] == '?';
    }
    bool literalsBetween = false;
    for (int i = firstInt + 1; firstInt >= 0 && i < lastInt; ++i) literalsBetween = literalsBetween || tokens[static_cast<std::size_t>(i)].kind == Token::Literal;
    return literalsBetween || (questions && !grouping);
}

// What whole place k (from the left) shows when the digits are spread.
std::string WholePlace(const std::string& digits, int intPlaces, int k, char kind) {
    const int len = static_cast<int>(digits.size());
    const int fromRight = intPlaces - 1 - k;
    if (k == 0 && len > intPlaces - 1) return digits.substr(0, static_cast<std::size_t>(len - (intPlaces - 1)));
    if (fromRight < len) return std::string(1, digits[static_cast<std::size_t>(len - 1 - fromRight)]);
    return std::string(kind == '0' ? "0" : kind == '?' ? " " : "");
}

// Optional fraction places drop trailing zeros ("#") or show a space ("?").
void TrimOptionalDecimals(const DigitLayout& l, std::string& fp) {
    for (int k = l.fracPlaces - 1; k >= 0; --k) {
        if (fp[static_cast<std::size_t>(k)] != '0' || l.fracKinds[static_cast<std::size_t>(k)] == '0') break;
        if (l.fracKinds[static_cast<std::size_t>(k)] == '#') fp.erase(static_cast<std::size_t>(k));
        else fp[static_cast<std::size_t>(k)] = ' ';
    }
}

std::string ExponentDigits(int exponent, int expZeros) {
    std::string e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < expZeros) e.insert(0, static_cast<std::size_t>(expZeros) - e.size(), '0');
    return e;
}

// The section's tokens with the rounded digits put in their places. The decimals go one per
// place, so literals between the places stay between them; a section of literals only ("-" for
// zero, say) shows just them, and a point with no fraction places to show it ("0.") stays, as
// the spreadsheet shows it.
std::string WriteDigitTokens(const std::vector<Token>& tokens, const DigitLayout& l, const std::string& ip, const std::string& fp, int exponent, bool spread) {
    std::string out;
    bool intDone = false, expDone = false;
    bool seenPoint = false, seenExp = false;
    std::size_t fracIndex = 0;
    int intIndex = 0;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Digit:
            if (seenExp) {
                if (!expDone) {
                    out += ExponentDigits(exponent, l.expZeros);
                    expDone = true;
                }
            } else if (seenPoint) {
                if (fracIndex < fp.size()) out += fp[fracIndex];
                ++fracIndex;
            } else if (spread) {
                out += WholePlace(ip, l.intPlaces, intIndex++, t.text[0]);
                intDone = true;
            } else if (!intDone) {
                out += ip, intDone = true;
            }
            break;
        case Token::Point:
            if (!intDone) out += ip, intDone = true;
            out += '.';
            seenPoint = true;
            break;
        case Token::Exp:
            if (!intDone) out += ip, intDone = true;
            if (seenPoint && fracIndex < fp.size()) out += fp.substr(fracIndex);
            fracIndex = fp.size();
            out += 'E';
            out += exponent < 0 ? "-" : (l.expSign == '+' ? "+" : "");
            seenExp = true;
            break;
        case Token::Percent: out += '%'; break;
        case Token::Comma: break;
        case Token::TextAt: break;
        default: out += t.text;
        }
    }
    return out;
}

// The digits and literals of a number section; "###" when the number is past what it can show.
std::string FormatDigits(double v, const std::vector<Token>& tokens) {
    const DigitLayout layout = ReadDigitLayout(tokens);
    double x = 0;
    int exponent = 0;
    if (!ScaleToLayout(v, layout, x, exponent)) return kOutOfRange;
    std::string ip, fp;
    RoundToLayout(x, layout, exponent, ip, fp);
    const bool spread = SpreadsWholeDigits(tokens, layout.grouping);
    // Spread digits go place by place, ungrouped.
    if (layout.grouping && !spread) ip = Group(ip);
    TrimOptionalDecimals(layout, fp);
    return WriteDigitTokens(tokens, layout, ip, fp, exponent, spread);
}

// The nearest fraction n/d to f (0 <= f < 1) with d <= maxDen, by continued fractions: the last
// convergent within the bound or the largest semiconvergent past it, whichever is nearer. The
// denominators grow at least as fast as Fibonacci numbers, so this takes some dozens of steps
// whatever the bound.
void NearestFraction(double f, long long maxDen, long long& n, long long& d) {
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;  // the convergents before last and last
    double rest = f;
    for (int step = 0; step < 100; ++step) {
        const double a = std::floor(rest);
        if (q1 != 0 && a * static_cast<double>(q1) + static_cast<double>(q0) > static_cast<double>(maxDen)) {
            const long long k = (maxDen - q0) / q1;
            const long long ps = k * p1 + p0, qs = k * q1 + q0;
            const double convergentError = std::fabs(f - static_cast<double>(p1) / static_cast<double>(q1));
            const double semiError = std::fabs(f - static_cast<double>(ps) / static_cast<double>(qs));
            if (k > 0 && semiError < convergentError) p1 = ps, q1 = qs;
            break;
        }
        const long long ai = static_cast<long long>(a);
        const long long p2 = ai * p1 + p0, q2 = ai * q1 + q0;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double frac = rest - a;
        if (frac <= 0 || static_cast<double>(p1) / static_cast<double>(q1) == f) break;
        rest = 1 / frac;
    }
    n = p1, d = q1;
}

std::string Decimal(unsigned __int128 value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The whole digits of x (a whole number past what 64 bits hold), as the spreadsheet shows them.
std::string WholeDigits(double x) {
    std::string ip, fp;
    RoundDigits(x, 0, ip, fp);
    return ip;
}

// The placeholders of a fraction section, outside quotes and brackets. An escaped space
// ("#\ ?/10", as the spreadsheet's own dialog writes it) parts the whole part from the
// fraction as a plain one does; another escaped character is no placeholder.
std::string FractionPlaceholders(const std::string& section) {
    std::string plain;
    bool quote = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '"') quote = !quote;
        else if (!quote && c == '[') {
            const std::size_t j = section.find(']', i);
            if (j == std::string::npos) break;
            i = j;
        } else if (!quote && c == '\\' && i + 1 < section.size()) {
            plain += section[++i] == ' ' ? ' ' : '\\';
        } else if (!quote) plain += c;
    }
    return plain;
}

// The placeholder groups of a fraction section: [whole] numerator "/" denominator.
struct FractionLayout {
    std::string whole, numerator, denominator;
    bool fixed = false;  // a denominator of digits ("# ?/8")
    long long fixedDen = 0;
};

// False when the placeholders make no fraction.
bool ReadFractionLayout(const std::string& plain, FractionLayout& l) {
    const std::size_t slash = plain.find('/');
    if (slash == std::string::npos) return false;
    std::size_t a = slash;
    while (a > 0 && (plain[a - 1] == '?' || plain[a - 1] == '#' || plain[a - 1] == '0')) --a;
    std::size_t b = slash + 1;
    while (b < plain.size() && (plain[b] == '?' || plain[b] == '#' || plain[b] == '0' || (plain[b] >= '1' && plain[b] <= '9'))) ++b;
    if (a == slash || b == slash + 1) return false;
    l.numerator = plain.substr(a, slash - a);
    l.denominator = plain.substr(slash + 1, b - slash - 1);
    std::size_t w = a;
    while (w > 0 && plain[w - 1] == ' ') --w;
    std::size_t w0 = w;
    while (w0 > 0 && (plain[w0 - 1] == '?' || plain[w0 - 1] == '#' || plain[w0 - 1] == '0' || plain[w0 - 1] == ',')) --w0;
    if (w0 < w) l.whole = plain.substr(w0, w - w0);
    l.fixed = l.denominator.find_first_of("123456789") == 0;
    return true;
}

// False when a fixed denominator has more places than a double could tell apart.
bool ReadFixedDenominator(FractionLayout& l) {
    if (!l.fixed) return true;
    const std::size_t end = l.denominator.find_first_not_of("0123456789");
    if ((end == std::string::npos ? l.denominator.size() : end) > static_cast<std::size_t>(kMaxDenominatorPlaces)) return false;
    l.fixedDen = std::atoll(l.denominator.c_str());
    return true;
}

struct FractionTexts {
    std::string whole, numerator, denominator;
};

// x below 2^53, where its whole part and the fraction's parts are exact.
void ExactFractionTexts(double x, const FractionLayout& l, FractionTexts& t) {
    long long ip = static_cast<long long>(std::floor(x));
    const double f = x - static_cast<double>(ip);
    long long n = 0, d = 1;
    if (l.fixed) {
        d = l.fixedDen;
        n = std::llround(f * static_cast<double>(d));
    } else {
        long long maxDen = 1;
        for (std::size_t k = 0; k < l.denominator.size() && k < static_cast<std::size_t>(kMaxDenominatorPlaces); ++k) maxDen *= 10;
        NearestFraction(f, maxDen - 1, n, d);
    }
    if (l.whole.empty()) {
        // Improper: the whole part goes into the numerator (up to 2^53 times 10^15).
        t.numerator = Decimal(static_cast<unsigned __int128>(ip) * static_cast<unsigned __int128>(d) + static_cast<unsigned __int128>(n));
    } else {
        // A fraction that rounds up to a whole one is carried into the whole part.
        if (n == d) ip += 1, n = 0;
        t.whole = std::to_string(ip);
        t.numerator = std::to_string(n);
    }
    t.denominator = std::to_string(d);
}

// x from 2^53 on is a whole number: nothing is left for the fraction. False when an improper
// fraction's numerator is past what a double holds.
bool WholeNumberFractionTexts(double x, const FractionLayout& l, FractionTexts& t) {
    t.denominator = l.fixed ? std::to_string(l.fixedDen) : "1";
    if (!l.whole.empty()) {
        t.whole = WholeDigits(x);
        t.numerator = "0";
        return true;
    }
    const double scaled = x * static_cast<double>(l.fixed ? l.fixedDen : 1);
    if (!std::isfinite(scaled)) return false;
    t.numerator = WholeDigits(scaled);
    return true;
}

// "?" places show a space for each digit the number lacks, up to the places there are.
std::string PadPlaces(std::string text, const std::string& places, bool left) {
    std::size_t q = 0;
    for (char c : places) q += c == '?' ? 1 : 0;
    const std::size_t spaces = text.size() < places.size() ? std::min(q, places.size() - text.size()) : 0;
    text.insert(left ? 0 : text.size(), spaces, ' ');
    return text;
}

// A zero fraction after a whole part leaves its room blank; without a whole part it shows 0/1.
void JoinFraction(double v, const FractionLayout& l, FractionTexts& t, std::string& out) {
    const bool numZero = t.numerator == "0", wholeZero = t.whole.empty() || t.whole == "0";
    out = v < 0 && (!wholeZero || !numZero) ? "-" : "";
    if (!l.whole.empty()) {
        if (numZero) {
            out += t.whole + std::string(1 + l.numerator.size() + 1 + l.denominator.size(), ' ');
            return;
        }
        if (!wholeZero || l.whole.find('0') != std::string::npos) out += t.whole;
        out += " ";
    } else if (numZero) {
        t.denominator = "1";
    }
    out += PadPlaces(t.numerator, l.numerator, true) + "/" + PadPlaces(t.denominator, l.fixed ? std::string() : l.denominator, false);
}

// A fraction format ("# ?/?", "?/??", "# ?/8"): an optional whole part, then the numerator and
// the denominator, "?" places padded with spaces; without a whole part the fraction is improper.
// Returns false when the section is not one.
bool FormatFraction(double v, const std::string& section, std::string& out) {
    FractionLayout layout;
    if (!ReadFractionLayout(FractionPlaceholders(section), layout)) return false;
    if (!ReadFixedDenominator(layout)) {
        out = kOutOfRange;
        return true;
    }
    const double x = std::fabs(v);
    FractionTexts texts;
    if (x < kExactWhole) {
        ExactFractionTexts(x, layout, texts);
    } else if (!WholeNumberFractionTexts(x, layout, texts)) {
        out = kOutOfRange;
        return true;
    }
    JoinFraction(v, layout, texts, out);
    return true;
}

}  // namespace

std::string BuiltinNumberFormat(int id) {
    if (id >= 0 && id <= 22) return kBuiltin[id];
    switch (id) {
    case 27: case 36: case 50: case 52: case 57: return kYearMonth;
    case 28: case 29: case 51: case 53: case 54: case 58: return kMonthDay;
    case 30: return "m-d-yy";
    case 31: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: return kHourMinute;
    case 33: return kHourMinuteSecond;
    case 34: case 55: return kNoonHourMinute;
    case 35: case 56: return kNoonHourMinuteSecond;
    case 37: return "#,##0;-#,##0";
    case 38: return "#,##0;[Red]-#,##0";
    case 39: return "#,##0.00;-#,##0.00";
    case 40: return "#,##0.00;[Red]-#,##0.00";
    case 41: return "_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ ";
    case 42: return "_ \"￥\"* #,##0_ ;_ \"￥\"* \\-#,##0_ ;_ \"￥\"* \"-\"_ ;_ @_ ";
    case 43: return "_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ ";
    case 44: return "_ \"￥\"* #,##0.00_ ;_ \"￥\"* \\-#,##0.00_ ;_ \"￥\"* \"-\"??_ ;_ @_ ";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return {};
    }
}

std::string FormatGeneral(double v) {
    if (!std::isfinite(v)) return kNotFinite;
    if (v == 0) return "0";
    const double a = std::fabs(v);
    if (a < 1e15) {
        // 15 significant digits, trailing zeros dropped.
        std::string ip, fp;
        const int magnitude = static_cast<int>(std::floor(std::log10(a)));
        const int decimals = std::max(0, 14 - magnitude);
        RoundDigits(a, decimals, ip, fp);
        while (!fp.empty() && fp.back() == '0') fp.pop_back();
        std::string out = (v < 0 ? "-" : "") + ip;
        if (!fp.empty()) out += "." + fp;
        // Below 0.0001 the leading zeros would push the digits out of a column of usual width:
        // the spreadsheet shows those that do not fit in scientific notation instead.
        if (a >= 1e-4 || out.size() <= kUsualWidth) return out;
    }
    // Scientific with six significant digits and at least two exponent digits ("1.23457E+15").
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5E", v);
    std::string s(buf);
    const std::size_t e = s.find('E');
    std::string mant = s.substr(0, e);
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
    return mant + s.substr(e);
}

bool IsDateTimeFormat(const std::string& code) {
    const std::vector<std::string> s = Sections(code);
    return !s.empty() && HasDateTokens(s[0]);
}

namespace {

std::string FormatSection(double v, const std::string& section, bool sign, std::size_t sectionCount);

bool HasTextPlace(const std::string& section) {
    for (const Token& t : Tokenize(section, false))
        if (t.kind == Token::TextAt) return true;
    return false;
}

// The sections that show numbers: a last section with "@" is the text section (the fourth is
// always), so "m/d/yy;@" shows every number through its date.
std::vector<std::string> NumberSections(const std::string& code) {
    std::vector<std::string> sections = Sections(code);
    if (sections.size() > 3) sections.resize(3);
    else if (sections.size() > 1 && HasTextPlace(sections.back())) sections.pop_back();
    return sections;
}

// "[$-F800]" and "[$-F400]" stand for the system's long date and its time, whatever codes follow
// them (those are only what the author's system showed); the system here is a Chinese one.
std::string WithSystemFormats(const std::string& section) {
    std::string lower;
    for (char c : section) lower += Lower(c);
    if (lower.find("[$-f800]") != std::string::npos) return "yyyy\"年\"m\"月\"d\"日\"";
    if (lower.find("[$-f400]") != std::string::npos) return "h:mm:ss";
    return section;
}

std::string FormatNumberUnbounded(double v, const std::string& code) {
    if (code.empty()) return FormatGeneral(v);
    const std::vector<std::string> sections = NumberSections(code);
    std::string section;
    bool sign = false;
    std::string op;
    double limit = 0;
    if (SectionCondition(sections[0], op, limit) || (sections.size() > 1 && SectionCondition(sections[1], op, limit))) {
        // Sections with conditions ("[<=999]000;000-00"): the first whose condition holds, or
        // the first without one. A section chosen by its condition shows the number without its
        // sign (the section writes one where it wants one); the section left for the other
        // numbers keeps it.
        bool chosen = false, byCondition = false;
        for (std::size_t i = 0; i < sections.size() && i < 3 && !chosen; ++i) {
            const bool condition = SectionCondition(sections[i], op, limit);
            if (!condition || Satisfies(v, op, limit)) section = sections[i], chosen = true, byCondition = condition;
        }
        if (!chosen) return kOutOfRange;
        if (byCondition) v = std::fabs(v);
        sign = v < 0;
    } else if (v > 0 || sections.size() == 1) {
        section = sections[0];
        sign = v < 0;
    } else if (v < 0) {
        section = sections[1];
    } else {
        section = sections.size() >= 3 ? sections[2] : sections[0];
    }
    section = WithSystemFormats(section);
    const int chinese = ChineseNumeralStyle(section);
    if (chinese && !HasDateTokens(section)) return ChineseNumberText(FormatSection(v, section, sign, sections.size()), chinese);
    return FormatSection(v, section, sign, sections.size());
}

}  // namespace

std::string FormatNumber(double v, const std::string& code) {
    if (!std::isfinite(v)) return kNotFinite;
    std::string shown = FormatNumberUnbounded(v, code);
    return shown.size() > kMaxShownLength ? kOutOfRange : shown;
}

namespace {

std::string FormatSection(double v, const std::string& section, bool sign, std::size_t sectionCount) {
    std::string lower;
    for (char c : section) lower += Lower(c);
    if (lower.empty() && v != 0 && sectionCount > 1) return {};
    if (lower.find("general") != std::string::npos) {
        const std::size_t at = lower.find("general");
        std::vector<Token> before = Tokenize(section.substr(0, at), false), after = Tokenize(section.substr(at + 7), false);
        std::string out;
        for (const Token& t : before) out += t.text;
        out += FormatGeneral(!sign && v < 0 ? -v : v);
        for (const Token& t : after) out += t.text;
        return out;
    }
    if (HasDateTokens(section)) {
        if (v < 0 || v >= kLastDateSerial + 1) return kDateOutOfRange;
        return FormatDate(v, Tokenize(section, true), ChineseNumeralStyle(section));
    }
    if (std::string fraction; FormatFraction(v, section, fraction)) return fraction;
    const std::vector<Token> tokens = Tokenize(section, false);
    bool anyDigit = false;
    for (const Token& t : tokens) anyDigit = anyDigit || t.kind == Token::Digit;
    if (!anyDigit) {
        std::string out;
        for (const Token& t : tokens) {
            if (out.size() > kMaxShownLength) break;
            if (t.kind == Token::TextAt) out += FormatGeneral(v);
            else if (t.kind == Token::Percent) out += '%';
            else if (t.kind != Token::Comma) out += t.text;
        }
        // "@" alone: a number in a text-formatted cell shows as General.
        return out;
    }
    std::string body = FormatDigits(v, tokens);
    // Negative values that round to zero show no minus sign.
    if (sign && body.find_first_of("123456789") != std::string::npos) body.insert(0, "-");
    return body;
}

}  // namespace

std::string FormatText(const std::string& text, const std::string& code) {
    const std::vector<std::string> sections = Sections(code);
    std::string section;
    if (sections.size() >= 4) section = sections[3];
    else if (HasTextPlace(sections.back())) section = sections.back();
    else return CutToCell(text);
    std::string lower;
    for (char c : section) lower += Lower(c);
    std::string out;
    if (const std::size_t at = lower.find("general"); at != std::string::npos) {
        // A text section of General shows the text as it is, with the section's literals.
        for (const Token& t : Tokenize(section.substr(0, at), false))
            if (t.kind == Token::Literal) out += t.text;
        out += text;
        for (const Token& t : Tokenize(section.substr(at + 7), false))
            if (t.kind == Token::Literal) out += t.text;
        return CutToCell(out);
    }
    for (const Token& t : Tokenize(section, false)) {
        // One "@" per copy of the text: the copies stop at what a cell shows.
        if (out.size() > kMaxShownLength) break;
        if (t.kind == Token::TextAt) out += text;
        else if (t.kind == Token::Literal) out += t.text;
    }
    return CutToCell(out);
}

}  // namespace qv::office
