// The framework's collections with the members the program uses: growable arrays, lists and
// hash maps, iterated with POSITION as the program does. Maps iterate in insertion order, which
// keeps every listing the program builds from a map deterministic.
#pragma once

#include "platform/base/CString.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

using POSITION = struct QvPosition*;

// CArray keeps its elements in a std::vector with int indices. The indexed accessors require 0 <=
// i < GetSize(), because std::vector::operator[] does not check the index.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray&) = default;
    CArray& operator=(CArray&&) noexcept = default;
    virtual ~CArray() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }
    // growBy has no effect. A negative size empties the array, and growing it value-initialises
    // the new elements.
    void SetSize(int newSize, int growBy = -1) {
        (void)growBy;
        m_data.resize(newSize < 0 ? 0 : newSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int i) const { return m_data[i]; }
    TYPE& GetAt(int i) { return m_data[i]; }
    void SetAt(int i, ARG_TYPE v) { m_data[i] = v; }
    TYPE& ElementAt(int i) { return m_data[i]; }
    const TYPE& ElementAt(int i) const { return m_data[i]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }
    const TYPE& operator[](int i) const { return m_data[i]; }
    TYPE& operator[](int i) { return m_data[i]; }

    // A negative index is ignored. An index past the end first grows the array with default
    // values, so setting index 5 in an array of 2 leaves 6 elements.
    void SetAtGrow(int i, ARG_TYPE v) {
        if (i < 0) return;
        if (i >= GetSize()) m_data.resize(i + 1);
        m_data[i] = v;
    }
    int Add(ARG_TYPE v) {
        m_data.push_back(v);
        return GetSize() - 1;
    }
    // The result is the index of the first appended element, which is the old size.
    int Append(const CArray& src) {
        int old = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return old;
    }
    void Copy(const CArray& src) { m_data = src.m_data; }
    // Inserting beyond the end grows the array, as the framework does.
    void InsertAt(int index, ARG_TYPE v, int count = 1) {
        if (index < 0 || count <= 0) return;
        // Padding to index before inserting means that, with 2 elements, InsertAt(4, v, 2) leaves
        // elements 2 and 3 defaulted and elements 4 and 5 equal to v.
        if (index >= GetSize()) m_data.resize(index);
        m_data.insert(m_data.begin() + index, count, v);
    }
    void InsertAt(int start, const CArray* other) {
        if (!other || start < 0) return;
        if (start >= GetSize()) m_data.resize(start);
        m_data.insert(m_data.begin() + start, other->m_data.begin(), other->m_data.end());
    }
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || count <= 0 || index >= GetSize()) return;
        // The count is clamped at the end. With 5 elements, RemoveAt(3, 10) removes indices 3 and
        // 4.
        m_data.erase(m_data.begin() + index, m_data.begin() + std::min(GetSize(), index + count));
    }

    // Standard iteration, so that range-for works on the program's arrays.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

    // Two arrays are equal when they have the same size and their elements compare equal in order.
    friend bool operator==(const CArray& a, const CArray& b) { return a.m_data == b.m_data; }

protected:
    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray::CArray;
    CStringArray() = default;
    // Builds the array by adding the items one at a time, in order.
    CStringArray(std::initializer_list<CString> items) {
        for (const auto& s : items) Add(s);
    }
    int Add(const CString& v) { return CArray::Add(v); }
    // A raw UTF-16 string is wrapped in a CString before it is stored.
    int Add(const char16_t* v) { return CArray::Add(CString(v)); }
};

using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;

// A doubly linked list; a POSITION is a node.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
    struct Node {
        Node* prev;
        Node* next;
        TYPE value;
    };
    // A POSITION is the node address cast to an opaque pointer. The null POSITION stands for "no
    // node", both before the head and after the tail.
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

public:
    CList() = default;
    // The copy holds new nodes with copies of the other list's values, in the same order.
    CList(const CList& o) { AddTail(const_cast<CList*>(&o)); }
    CList& operator=(const CList& o) {
        if (this != &o) {
            RemoveAll();
            AddTail(const_cast<CList*>(&o));
        }
        return *this;
    }
    // The list owns its nodes, and the destructor deletes all of them.
    virtual ~CList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // GetHead and GetTail require a non-empty list, because they dereference the end node
    // directly.
    TYPE& GetHead() { return m_head->value; }
    const TYPE& GetHead() const { return m_head->value; }
    TYPE& GetTail() { return m_tail->value; }
    const TYPE& GetTail() const { return m_tail->value; }

    POSITION AddHead(ARG_TYPE v) { return InsertNode(nullptr, m_head, v); }
    POSITION AddTail(ARG_TYPE v) { return InsertNode(m_tail, nullptr, v); }
    void AddTail(CList* other) {
        if (!other) return;
        for (Node* n = other->m_head; n; n = n->next) AddTail(n->value);
    }
    // The value is copied out before its node is deleted, and the list must not be empty.
    TYPE RemoveHead() {
        TYPE v = m_head->value;
        RemoveAt(P(m_head));
        return v;
    }
    TYPE RemoveTail() {
        TYPE v = m_tail->value;
        RemoveAt(P(m_tail));
        return v;
    }
    void RemoveAll() {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return P(m_head); }
    POSITION GetTailPosition() const { return P(m_tail); }
    // Returns the value at pos and moves pos to the next node. pos becomes null after the tail,
    // which ends the usual while (pos) loop.
    TYPE& GetNext(POSITION& pos) {
        Node* n = N(pos);
        pos = P(n->next);
        return n->value;
    }
    const TYPE& GetNext(POSITION& pos) const {
        Node* n = N(pos);
        pos = P(n->next);
        return n->value;
    }
    TYPE& GetPrev(POSITION& pos) {
        Node* n = N(pos);
        pos = P(n->prev);
        return n->value;
    }
    TYPE& GetAt(POSITION pos) { return N(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return N(pos)->value; }
    void SetAt(POSITION pos, ARG_TYPE v) { N(pos)->value = v; }
    // Each neighbour is relinked, or the head or tail is updated when there is none. A null pos is
    // ignored, and the POSITION removed must not be used again.
    void RemoveAt(POSITION pos) {
        Node* n = N(pos);
        if (!n) return;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        delete n;
        --m_count;
    }
    POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
        // A null position inserts at the head, and InsertAfter with null appends at the tail.
        if (!pos) return AddHead(v);
        return InsertNode(N(pos)->prev, N(pos), v);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
        if (!pos) return AddTail(v);
        return InsertNode(N(pos), N(pos)->next, v);
    }
    // The search starts after the given position, or at the head when there is none. It compares
    // with == and returns null when the value is not found.
    POSITION Find(ARG_TYPE v, POSITION after = nullptr) const {
        for (Node* n = after ? N(after)->next : m_head; n; n = n->next)
            if (n->value == v) return P(n);
        return nullptr;
    }
    // Walks from the head, so the cost grows with the index. An index out of range gives null.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return P(n);
    }

private:
    // A null prev makes the new node the head, and a null next makes it the tail. Passing both as
    // null on an empty list sets both ends.
    POSITION InsertNode(Node* prev, Node* next, ARG_TYPE v) {
        Node* n = new Node{prev, next, v};
        (prev ? prev->next : m_head) = n;
        (next ? next->prev : m_tail) = n;
        ++m_count;
        return P(n);
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

using CStringList = CList<CString, const CString&>;
using CPtrList = CList<void*, void*>;

// A hash map; iteration visits the associations in the order they were first added.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
    // Each association lives in a list kept in insertion order. m_index finds it by key in
    // constant time, and iteration follows the list.
    struct Assoc {
        Assoc* prev;
        Assoc* next;
        KEY key;
        VALUE value;
    };
    static Assoc* A(POSITION p) { return reinterpret_cast<Assoc*>(p); }
    static POSITION P(Assoc* a) { return reinterpret_cast<POSITION>(a); }

public:
    CMap() = default;
    CMap(const CMap& o) { CopyFrom(o); }
    CMap& operator=(const CMap& o) {
        if (this != &o) {
            RemoveAll();
            CopyFrom(o);
        }
        return *this;
    }
    virtual ~CMap() { RemoveAll(); }

    int GetCount() const { return static_cast<int>(m_index.size()); }
    int GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_index.empty(); }
    // Only reserves hash buckets. The second argument has no effect.
    void InitHashTable(UINT size, BOOL = TRUE) { m_index.reserve(size); }

    // Copies the value out and leaves the value argument untouched when the key is missing.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = m_index.find(key);
        if (it == m_index.end()) return FALSE;
        value = it->second->value;
        return TRUE;
    }
    // The association is a separate heap node, so the pointer stays valid when other keys are
    // added, until this key is removed or the map is cleared.
    const VALUE* PLookup(ARG_KEY key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->value;
    }
    // A missing key is appended at the tail with a default value. An existing key keeps its place,
    // so after adding A and B, setting A again still iterates A then B.
    VALUE& operator[](ARG_KEY key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return it->second->value;
        Assoc* a = new Assoc{m_tail, nullptr, KEY(key), VALUE()};
        (m_tail ? m_tail->next : m_head) = a;
        m_tail = a;
        // The index is keyed by a copy of the stored key.
        m_index.emplace(a->key, a);
        return a->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    // Unlinks and deletes the association. A POSITION that points at it becomes invalid.
    BOOL RemoveKey(ARG_KEY key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return FALSE;
        Assoc* a = it->second;
        m_index.erase(it);
        (a->prev ? a->prev->next : m_head) = a->next;
        (a->next ? a->next->prev : m_tail) = a->prev;
        delete a;
        return TRUE;
    }
    void RemoveAll() {
        for (Assoc* a = m_head; a;) {
            Assoc* next = a->next;
            delete a;
            a = next;
        }
        m_head = m_tail = nullptr;
        m_index.clear();
    }
    POSITION GetStartPosition() const { return P(m_head); }
    // Copies the key and value out and moves pos along. pos is null after the last association.
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        Assoc* a = A(pos);
        key = a->key;
        value = a->value;
        pos = P(a->next);
    }

private:
    // Re-adding each association in list order makes the copy iterate in the same order as the
    // source.
    void CopyFrom(const CMap& o) {
        for (Assoc* a = o.m_head; a; a = a->next) SetAt(a->key, a->value);
    }

    Assoc* m_head = nullptr;
    Assoc* m_tail = nullptr;
    std::unordered_map<KEY, Assoc*> m_index;
};

// These are named instantiations for the string, pointer and WORD key and value pairs the program
// uses.
class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {};
class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
