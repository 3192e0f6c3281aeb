#include "platform/office/DocumentFile.h"

#include "platform/base/CString.h"

#include <algorithm>
#include <cwctype>
#include <regex>
#include <vector>

namespace qv::office {

namespace {

std::string ResolvePart(const std::string& base, const std::string& target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string folder = base.substr(0, base.rfind('/') + 1);
    std::string path = folder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t e = path.find('/', start);
        if (e == std::string::npos) e = path.size();
        const std::string p = path.substr(start, e - start);
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!p.empty() && p != ".") {
            parts.push_back(p);
        }
        start = e + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::u16string U16(const std::string& utf8) { return CString::FromUtf8(utf8).str(); }
std::string U8(const std::u16string& text) { return CString(text).ToUtf8(); }

// The text nodes of one paragraph, in order, leaving out nested paragraphs (text boxes).
void CollectTexts(xmlNode* node, std::vector<xmlNode*>& out) {
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (IsElement(c, "p")) continue;
        if (IsElement(c, "t")) out.push_back(c);
        else CollectTexts(c, out);
    }
}

void CollectParagraphs(xmlNode* node, std::vector<xmlNode*>& out) {
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (IsElement(c, "p")) out.push_back(c);
        CollectParagraphs(c, out);
    }
}

char16_t Fold(char16_t c) { return c < 0xD800 ? static_cast<char16_t>(std::towlower(static_cast<wint_t>(c))) : c; }

std::wstring Wide(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

// Word's wildcard pattern as an ECMAScript expression; false when it cannot be read.
bool WildcardToRegex(const std::u16string& pattern, std::wstring& out) {
    out.clear();
    const auto special = std::wstring(L".^$|+*?()[]{}\\/");
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        switch (c) {
        case u'?': out += L"[\\s\\S]"; break;
        case u'*': out += L"[\\s\\S]*?"; break;
        case u'@': out += L"+"; break;
        case u'<': case u'>': out += L"\\b"; break;
        case u'(': case u')': out += c; break;
        case u'{': {
            const std::size_t e = pattern.find(u'}', i);
            if (e == std::u16string::npos) return false;
            std::wstring inner = Wide(pattern.substr(i + 1, e - i - 1));
            std::replace(inner.begin(), inner.end(), L';', L',');
            for (wchar_t d : inner)
                if (!(d == L',' || (d >= L'0' && d <= L'9'))) return false;
            out += L"{" + inner + L"}";
            i = e;
            break;
        }
        case u'[': {
            const std::size_t e = pattern.find(u']', i + 1);
            if (e == std::u16string::npos || e == i + 1) return false;
            std::u16string inner = pattern.substr(i + 1, e - i - 1);
            out += L"[";
            std::size_t k = 0;
            if (inner[0] == u'!') {
                out += L"^";
                k = 1;
            }
            for (; k < inner.size(); ++k) {
                if (inner[k] == u'\\' || inner[k] == u'^' || inner[k] == u'[' || inner[k] == u']') out += L"\\";
                out += static_cast<wchar_t>(inner[k]);
            }
            out += L"]";
            i = e;
            break;
        }
        case u'\\':
            if (i + 1 >= pattern.size()) return false;
            ++i;
            out += L"\\";
            out += static_cast<wchar_t>(pattern[i]);
            break;
        default:
            if (special.find(c) != std::wstring::npos) out += L"\\";
            out += c;
        }
    }
    return !out.empty();
}

// The replacement text of a wildcard match: \n is group n, ^& the whole match.
std::u16string Expand(const std::u16string& replaceWith, const std::wsmatch& m) {
    std::u16string out;
    for (std::size_t i = 0; i < replaceWith.size(); ++i) {
        if (replaceWith[i] == u'\\' && i + 1 < replaceWith.size() && replaceWith[i + 1] >= u'1' && replaceWith[i + 1] <= u'9') {
            const std::wstring g = m[static_cast<std::size_t>(replaceWith[i + 1] - u'0')].str();
            out.append(g.begin(), g.end());
            ++i;
        } else if (replaceWith[i] == u'^' && i + 1 < replaceWith.size() && replaceWith[i + 1] == u'&') {
            const std::wstring g = m[0].str();
            out.append(g.begin(), g.end());
            ++i;
        } else {
            out += replaceWith[i];
        }
    }
    return out;
}

struct Match {
    std::size_t start, length;
    std::u16string replacement;
};

void SetText(xmlNode* t, const std::u16string& text) {
    xmlNodeSetContent(t, nullptr);
    const std::string utf8 = U8(text);
    xmlNodeAddContentLen(t, reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(utf8.size()));
    xmlNsPtr xmlNs = xmlSearchNsByHref(t->doc, t, XML_XML_NAMESPACE);
    if (xmlNs) xmlSetNsProp(t, xmlNs, BAD_CAST "space", BAD_CAST "preserve");
}

}  // namespace

std::shared_ptr<Document> Document::Load(const std::string& nativePath, std::string& error) {
    auto doc = std::make_shared<Document>();
    if (!ReadPackage(nativePath, doc->m_package, error)) return nullptr;
    const Package& pkg = doc->m_package;
    auto rels = pkg.find("_rels/.rels");
    if (rels == pkg.end()) {
        error = "not an Office Open XML package";
        return nullptr;
    }
    {
        XmlDocPtr r = ParseXml(rels->second, "_rels/.rels", error);
        if (!r) return nullptr;
        for (xmlNode* rel : Children(xmlDocGetRootElement(r.get()), "Relationship"))
            if (Attr(rel, "Type").ends_with("/officeDocument")) doc->m_mainPart = ResolvePart("", Attr(rel, "Target"));
    }
    auto main = pkg.find(doc->m_mainPart);
    if (doc->m_mainPart.empty() || main == pkg.end()) {
        error = "not a document: the package has no main part";
        return nullptr;
    }
    auto types = pkg.find("[Content_Types].xml");
    if (types != pkg.end() && types->second.find("wordprocessingml.template.main") != std::string::npos) doc->fromTemplate = true;
    XmlDocPtr body = ParseXml(main->second, doc->m_mainPart, error);
    if (!body) return nullptr;
    if (!IsElement(xmlDocGetRootElement(body.get()), "document")) {
        error = "not a word-processing document";
        return nullptr;
    }
    doc->m_parts[doc->m_mainPart] = std::move(body);
    const std::string mp = doc->m_mainPart;
    const std::string relsName = mp.substr(0, mp.rfind('/') + 1) + "_rels/" + mp.substr(mp.rfind('/') + 1) + ".rels";
    if (pkg.count(relsName)) {
        XmlDocPtr r = ParseXml(pkg.at(relsName), relsName, error);
        if (!r) return nullptr;
        for (xmlNode* rel : Children(xmlDocGetRootElement(r.get()), "Relationship")) {
            const std::string type = Attr(rel, "Type");
            if (Attr(rel, "TargetMode") == "External" || !(type.ends_with("/header") || type.ends_with("/footer"))) continue;
            const std::string part = ResolvePart(mp, Attr(rel, "Target"));
            if (!pkg.count(part) || doc->m_parts.count(part)) continue;
            XmlDocPtr x = ParseXml(pkg.at(part), part, error);
            if (!x) return nullptr;
            doc->m_parts[part] = std::move(x);
        }
    }
    return doc;
}

int Document::Replace(const std::u16string& find, const std::u16string& replaceWith, const FindOptions& options, int limit, std::string& error) {
    if (find.empty()) return 0;
    std::wregex re;
    if (options.wildcards) {
        std::wstring expr;
        if (!WildcardToRegex(find, expr)) {
            error = "the wildcard pattern cannot be used";
            return -1;
        }
        try {
            re = std::wregex(expr, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            error = "the wildcard pattern cannot be used";
            return -1;
        }
    }
    std::u16string folded = find;
    if (!options.matchCase)
        for (char16_t& c : folded) c = Fold(c);
    int count = 0;
    // Main part first, then the others in name order (headers, footers).
    std::vector<xmlDoc*> docs{m_parts.at(m_mainPart).get()};
    for (auto& [name, d] : m_parts)
        if (name != m_mainPart) docs.push_back(d.get());
    for (xmlDoc* d : docs) {
        std::vector<xmlNode*> paragraphs;
        CollectParagraphs(xmlDocGetRootElement(d), paragraphs);
        for (xmlNode* p : paragraphs) {
            std::vector<xmlNode*> nodes;
            CollectTexts(p, nodes);
            if (nodes.empty()) continue;
            std::vector<std::u16string> texts;
            std::vector<std::size_t> starts;
            std::u16string all;
            for (xmlNode* n : nodes) {
                starts.push_back(all.size());
                texts.push_back(U16(TextOf(n)));
                all += texts.back();
            }
            std::vector<Match> matches;
            if (options.wildcards) {
                const std::wstring wall = Wide(all);
                for (auto it = std::wsregex_iterator(wall.begin(), wall.end(), re); it != std::wsregex_iterator(); ++it) {
                    if (it->length(0) == 0) continue;
                    matches.push_back({static_cast<std::size_t>(it->position(0)), static_cast<std::size_t>(it->length(0)), Expand(replaceWith, *it)});
                }
            } else {
                std::u16string hay = all;
                if (!options.matchCase)
                    for (char16_t& c : hay) c = Fold(c);
                for (std::size_t pos = hay.find(folded); pos != std::u16string::npos; pos = hay.find(folded, pos + folded.size()))
                    matches.push_back({pos, folded.size(), replaceWith});
            }
            if (matches.empty()) continue;
            count += static_cast<int>(matches.size());
            if (limit >= 0) {
                const int budget = std::max(0, limit);
                if (static_cast<int>(matches.size()) > budget) matches.resize(static_cast<std::size_t>(budget));
                limit -= static_cast<int>(matches.size());
            }
            // From the last match back, so earlier offsets stay valid. A match's replacement goes
            // into the run where it starts; the matched text is cut out of every run it covers.
            for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
                const std::size_t end = m->start + m->length;
                bool placed = false;
                for (std::size_t k = 0; k < nodes.size(); ++k) {
                    const std::size_t s = starts[k], e = s + texts[k].size();
                    if (e <= m->start && !(texts[k].empty() && s == m->start)) continue;
                    if (s >= end && placed) break;
                    const std::size_t cutFrom = std::max(m->start, s) - s;
                    const std::size_t cutTo = std::min(end, e) - s;
                    if (cutTo < cutFrom) continue;
                    std::u16string t = texts[k];
                    t.erase(cutFrom, cutTo - cutFrom);
                    if (!placed) {
                        t.insert(cutFrom, m->replacement);
                        placed = true;
                    }
                    if (t != texts[k]) SetText(nodes[k], t);
                    texts[k] = t;
                }
                // Offsets of later runs are not needed again: matches are handled last to first.
            }
        }
    }
    return count;
}

std::u16string Document::Text() const {
    std::u16string out;
    std::vector<xmlDoc*> docs{m_parts.at(m_mainPart).get()};
    for (auto& [name, d] : m_parts)
        if (name != m_mainPart) docs.push_back(d.get());
    for (xmlDoc* d : docs) {
        std::vector<xmlNode*> paragraphs;
        CollectParagraphs(xmlDocGetRootElement(d), paragraphs);
        for (xmlNode* p : paragraphs) {
            std::vector<xmlNode*> nodes;
            CollectTexts(p, nodes);
            for (xmlNode* n : nodes) out += U16(TextOf(n));
            out += u'\n';
        }
    }
    return out;
}

bool Document::Save(const std::string& nativePath, std::string& error) const {
    Package pkg = m_package;
    for (const auto& [name, d] : m_parts) pkg[name] = SerializeXml(d.get());
    auto types = pkg.find("[Content_Types].xml");
    if (types != pkg.end()) {
        std::string& t = types->second;
        const std::string from = "wordprocessingml.template.main+xml", to = "wordprocessingml.document.main+xml";
        for (std::size_t p = t.find(from); p != std::string::npos; p = t.find(from, p + to.size())) t.replace(p, from.size(), to);
    }
    return WritePackage(nativePath, pkg, error);
}

}  // namespace qv::office
