/*
 * Rewrites a Jet statement into SQLite's dialect. A quick scan without allocations lets most
 * statements through untouched. Otherwise the text is split into tokens. A first pass turns a
 * leading SELECT ... INTO into a CREATE TABLE ... AS prefix, and a second pass copies tokens to
 * the output, replacing some of them. Tokens are dropped by clearing their text, so the later pass
 * emits nothing for them. TOP n is removed from its SELECT, kept by parenthesis depth, and
 * appended as LIMIT when that depth closes or the text ends.
 */
#include "platform/db/JetSql.h"

#include <string>
#include <vector>

namespace qv::db {

namespace {

// Other is one character not covered by the rest (such as &, ., ; or =); the & test below relies
// on it being exactly one.
enum class Tok { Space, Word, Bracketed, String, Number, LParen, RParen, Other };

struct Token {
    Tok kind;
    std::u16string text;
};

// Every unit at or above 0x80 counts, so accented names and surrogate halves stay in one word; $
// counts, so Left$ is a single word.
bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'$' || c >= 0x80;
}

// Joining all tokens' text gives s back exactly, since each token is s[i, j) and i moves to j. A
// number is digits and dots only: 1e5 becomes Number 1 then Word e5.
std::vector<Token> Tokenize(const std::u16string& s) {
    std::vector<Token> out;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const char16_t c = s[i];
        size_t j = i + 1;
        Tok kind = Tok::Other;
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            while (j < n && (s[j] == u' ' || s[j] == u'\t' || s[j] == u'\r' || s[j] == u'\n')) ++j;
            kind = Tok::Space;
        } else if (c == u'\'' || c == u'"') {
            // A quote inside is written twice; an unterminated literal runs to the end and the
            // engine reports it.
            for (;;) {
                while (j < n && s[j] != c) ++j;
                // For 'it''s' the scan stops at the quote after t, sees a second one, skips both,
                // then stops at the final quote and steps past it.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                if (j < n) ++j;
                break;
            }
            kind = Tok::String;
        } else if (c == u'[' || c == u'`') {
            // Bracketed and backquoted names have no escape: they end at the first closing
            // character or at the end of the text.
            const char16_t close = c == u'[' ? u']' : u'`';
            while (j < n && s[j] != close) ++j;
            if (j < n) ++j;
            kind = Tok::Bracketed;
        } else if (c >= u'0' && c <= u'9') {
            while (j < n && ((s[j] >= u'0' && s[j] <= u'9') || s[j] == u'.')) ++j;
            kind = Tok::Number;
        } else if (IsWordChar(c)) {
            while (j < n && IsWordChar(s[j])) ++j;
            kind = Tok::Word;
        } else if (c == u'(') {
            kind = Tok::LParen;
        } else if (c == u')') {
            kind = Tok::RParen;
        }
        out.push_back({kind, s.substr(i, j - i)});
        i = j;
    }
    return out;
}

// Only Word tokens match, case-insensitively, so a bracketed [Select] or a string 'TOP' never
// does.
bool Is(const Token& t, const char16_t* word) {
    return t.kind == Tok::Word && CString(t.text).CompareNoCase(word) == 0;
}

// Index of the next token that is not white space, or size() when none.
size_t NextSolid(const std::vector<Token>& toks, size_t i) {
    while (i < toks.size() && toks[i].kind == Tok::Space) ++i;
    return i;
}

std::u16string ToSingleQuoted(const std::u16string& dq) {
    // "it's ""x""" -> 'it''s "x"'
    std::u16string inner = dq.substr(1, dq.size() >= 2 && dq.back() == u'"' ? dq.size() - 2 : dq.size() - 1);
    std::u16string out = u"'";
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') {
            out += u'"';
            ++i;
        } else if (inner[i] == u'\'') {
            out += u"''";
        } else {
            out += inner[i];
        }
    }
    return out + u"'";
}

// Most statements need nothing rewritten; a scan without allocations finds those and leaves them
// as they are. Any of these characters or words sends the statement through the rewriter.
bool NeedsRewrite(const std::u16string& s) {
    static const char16_t* const kWords[] = {u"TOP", u"INTO", u"TRUE", u"FALSE", u"LEFT", u"DISTINCTROW"};
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c == u'&' || c == u'"' || c == u'$') return true;
        // Only the first character of each word is tested; a character inside a word is skipped.
        if (!IsWordChar(c) || (i > 0 && IsWordChar(s[i - 1]))) continue;
        size_t end = i;
        while (end < n && IsWordChar(s[end])) ++end;
        for (const char16_t* w : kWords) {
            size_t k = 0;
            while (w[k] && i + k < end && ToUpperChar(s[i + k]) == w[k]) ++k;
            // A keyword must cover the whole word, so TOPIC or INTOX do not match.
            if (!w[k] && i + k == end) return true;
        }
        // Leaves i on the word's last character so the loop's ++i moves past the word.
        i = end - 1;
    }
    return false;
}

}  // namespace

CString RewriteJetSql(const CString& jet) {
    // Returns the statement unchanged when the scan finds nothing to rewrite.
    if (!NeedsRewrite(jet.str())) return jet;
    std::vector<Token> toks = Tokenize(jet.str());

    // SELECT list INTO target FROM ... becomes CREATE TABLE target AS SELECT list FROM ...
    std::u16string prefix;
    {
        size_t first = NextSolid(toks, 0);
        // Only a statement opening with SELECT is checked, and only an INTO at depth zero before
        // the first depth-zero FROM counts. For SELECT a INTO t FROM x, the tokens INTO, space and
        // t are cleared, plus the space before INTO since spaces stand on both sides. The result
        // is CREATE TABLE t AS SELECT a FROM x.
        if (first < toks.size() && Is(toks[first], u"SELECT")) {
            int depth = 0;
            for (size_t i = first + 1; i < toks.size(); ++i) {
                if (toks[i].kind == Tok::LParen) ++depth;
                else if (toks[i].kind == Tok::RParen) --depth;
                else if (depth == 0 && Is(toks[i], u"FROM")) break;
                else if (depth == 0 && Is(toks[i], u"INTO")) {
                    size_t target = NextSolid(toks, i + 1);
                    // INTO with nothing after it leaves the statement as written.
                    if (target >= toks.size()) break;
                    prefix = u"CREATE TABLE " + toks[target].text + u" AS ";
                    for (size_t k = i; k <= target; ++k) toks[k].text.clear();
                    if (i > 0 && toks[i - 1].kind == Tok::Space && target + 1 < toks.size() &&
                        toks[target + 1].kind == Tok::Space)
                        toks[i - 1].text.clear();
                    break;
                }
            }
        }
    }

    std::u16string out = prefix;
    out.reserve(jet.GetLength() + 16 + prefix.size());
    // Pending LIMIT clauses of TOP n, by the parenthesis depth of their SELECT.
    std::vector<std::pair<int, std::u16string>> limits;
    int depth = 0;
    // Appends each pending LIMIT opened at atDepth, dropping trailing white space and keeping a
    // final semicolon after the clause. SELECT TOP 5 * FROM t; ends as SELECT * FROM t LIMIT 5;.
    auto flushLimits = [&](int atDepth) {
        while (!limits.empty() && limits.back().first == atDepth) {
            while (!out.empty() && (out.back() == u' ' || out.back() == u'\t' || out.back() == u'\r' || out.back() == u'\n'))
                out.pop_back();
            bool semicolon = !out.empty() && out.back() == u';';
            if (semicolon) out.pop_back();
            out += u" LIMIT " + limits.back().second;
            if (semicolon) out += u';';
            limits.pop_back();
        }
    };

    for (size_t i = 0; i < toks.size(); ++i) {
        Token& t = toks[i];
        switch (t.kind) {
        case Tok::LParen:
            ++depth;
            out += t.text;
            continue;
        case Tok::RParen:
            // Flushes before the decrement: a SELECT inside parentheses was recorded at the inner
            // depth. (SELECT TOP 1 x FROM t) becomes (SELECT x FROM t LIMIT 1).
            flushLimits(depth);
            --depth;
            out += t.text;
            continue;
        case Tok::String:
            out += t.text[0] == u'"' ? ToSingleQuoted(t.text) : t.text;
            continue;
        case Tok::Other:
            // & is Jet's text concatenation; SQLite's is ||.
            out += t.text == u"&" ? u"||" : t.text;
            continue;
        case Tok::Word: break;
        default: out += t.text; continue;
        }
        const size_t next = NextSolid(toks, i + 1);
        const size_t prev = [&] {
            size_t k = i;
            while (k > 0 && toks[k - 1].kind == Tok::Space) --k;
            return k;
        }();
        // A word after a dot is a qualified name such as x.True or t.Left and keeps its text.
        const bool qualified = prev > 0 && toks[prev - 1].text == u".";
        if (Is(t, u"SELECT")) {
            out += t.text;
            size_t k = next;
            // TOP may follow DISTINCT, DISTINCTROW or ALL; DISTINCTROW is emitted as DISTINCT when
            // its own token is reached.
            if (k < toks.size() && (Is(toks[k], u"DISTINCT") || Is(toks[k], u"DISTINCTROW") || Is(toks[k], u"ALL"))) {
                if (Is(toks[k], u"DISTINCTROW")) toks[k].text = u"DISTINCT";
                k = NextSolid(toks, k + 1);
            }
            if (k < toks.size() && Is(toks[k], u"TOP")) {
                size_t num = NextSolid(toks, k + 1);
                // TOP not followed by a plain number is left as written.
                if (num < toks.size() && toks[num].kind == Tok::Number) {
                    std::u16string count = toks[num].text;
                    size_t end = num;
                    size_t pct = NextSolid(toks, num + 1);
                    if (pct < toks.size() && Is(toks[pct], u"PERCENT")) end = pct;
                    for (size_t m = k; m <= end; ++m) toks[m].text.clear();
                    // Clearing the space after the count leaves a single space between SELECT and
                    // the select list.
                    if (end + 1 < toks.size() && toks[end + 1].kind == Tok::Space) toks[end + 1].text.clear();
                    limits.push_back({depth, count});
                }
            }
            continue;
        }
        // True and False are replaced only as bare words, not when called like a function.
        if (!qualified && (next >= toks.size() || toks[next].text != u"(")) {
            if (Is(t, u"True")) {
                out += u"-1";  // Jet's true is all bits set
                continue;
            }
            if (Is(t, u"False")) {
                out += u"0";
                continue;
            }
        }
        // Left$, Mid$, Trim$...: the $ forms return text where the plain forms return a variant;
        // SQLite's values carry their own type, so both are the same function here.
        if (t.text.size() > 1 && t.text.back() == u'$' && next < toks.size() && toks[next].kind == Tok::LParen)
            t.text.pop_back();
        // LEFT is a join keyword to SQLite; the function goes by a name of its own.
        if (!qualified && Is(t, u"Left") && next < toks.size() && toks[next].kind == Tok::LParen) {
            out += u"jet_left";
            continue;
        }
        out += t.text;
    }
    // Appends the outermost SELECT's LIMIT at the end of the statement.
    flushLimits(0);
    return CString(std::move(out));
}

}  // namespace qv::db
