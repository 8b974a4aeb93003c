/*
 * Describes a record type as a vector of Field<R> entries, each pairing a property name with
 * closures that read the matching member, so that one table drives both sides of a test. FillNode
 * writes one value per entry into a provider node; HoldsFirst later recomputes those values from
 * kind, position and seed and compares them with what the reader stored. Numbers depend on an
 * entry's position, so filling and checking must use the same table in the same order. NodeAt and
 * AddItems put the filled nodes in their place in the report tree.
 */
#pragma once
// Table-driven helpers for the reader's tests: a record's fields as data, fixture nodes filled
// with a distinct value per property, and checks that a record holds exactly the first n values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "compat/dxdiag_tree.h"
#include "compat/wide_string.h"

enum class FieldKind { kText, kUInt, kInt, kFlag, kUInt64 };

template <class R>
struct Field {
    std::u16string name;
    FieldKind kind;
    std::size_t capacity;  // texts only: bytes including the terminator
    // Set for texts only; for the other kinds it is empty, and calling it would throw
    // std::bad_function_call. Check `kind` first.
    std::function<std::string(const R&)> text;
    // The counterpart for every kind but text, empty for texts. Signed values arrive as their
    // 32-bit pattern, not sign-extended.
    std::function<std::uint64_t(const R&)> number;
    std::function<const void*(const R&)> address;
};

// N is deduced from the member's array type, so the capacity follows the record's declaration by
// itself. The text closure reads up to the terminator, so the member must hold terminated text.
template <class R, std::size_t N>
Field<R> MakeTextField(std::u16string name, char (R::*member)[N]) {
    return {std::move(name),
            FieldKind::kText,
            N,
            [member](const R& r) { return std::string(r.*member); },
            nullptr,
            [member](const R& r) -> const void* { return &(r.*member); }};
}

template <class R, class T>
Field<R> MakeNumberField(std::u16string name, FieldKind kind, T R::*member) {
    return {std::move(name),
            kind,
            0,
            nullptr,
            [member](const R& r) {
                // Going through the unsigned type of the same width first prevents sign extension:
                // a 32-bit -1001 becomes 0xFFFFFC17, which is what NumberValue returns, and not
                // 0xFFFFFFFFFFFFFC17.
                return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(r.*member));
            },
            [member](const R& r) -> const void* { return &(r.*member); }};
}

// The property name is the field name.
#define TEXT_FIELD(R, f) MakeTextField<R>(u"" #f, &R::f)
#define UINT_FIELD(R, f) MakeNumberField<R>(u"" #f, FieldKind::kUInt, &R::f)
#define INT_FIELD(R, f) MakeNumberField<R>(u"" #f, FieldKind::kInt, &R::f)
#define FLAG_FIELD(R, f) MakeNumberField<R>(u"" #f, FieldKind::kFlag, &R::f)
#define UINT64_FIELD(R, f) MakeNumberField<R>(u"" #f, FieldKind::kUInt64, &R::f)

// The same fields with the named ones moved to stand directly after `after` (read order).
template <class R>
std::vector<Field<R>> MovedAfter(std::vector<Field<R>> fields, std::u16string_view after,
                                 const std::vector<std::u16string>& moved) {
    // Collected in the order of `moved`, which is then their order in the result. Names that the
    // table lacks are skipped.
    std::vector<Field<R>> picked;
    for (const auto& name : moved) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it->name == name) {
                picked.push_back(*it);
                fields.erase(it);
                // erase invalidates `it`, so the search has to stop here.
                break;
            }
        }
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->name == after) {
            fields.insert(it + 1, picked.begin(), picked.end());
            // insert may reallocate and invalidate `it`, so the loop cannot go on after it.
            break;
        }
    }
    return fields;
}

template <class R>
std::vector<Field<R>> Without(std::vector<Field<R>> fields, std::u16string_view name) {
    std::erase_if(fields, [&](const Field<R>& f) { return f.name == name; });
    return fields;
}

// The value that fixture `seed` gives field `index`: distinct per field and per seed.
inline std::string TextValue(std::u16string_view name, int seed) {
    return WideToUtf8(name) + "#" + std::to_string(seed);
}
inline std::uint64_t NumberValue(FieldKind kind, std::size_t index, int seed) {
    // Seed 1 gives 1001, 1002, ... and seed 2 gives 2001, 2002, ..., so values stay distinct as
    // long as a table has fewer than 1000 fields. The + 1 keeps even seed 0, index 0 from giving
    // the value of an unread field.
    const std::uint64_t base = 1000u * static_cast<unsigned>(seed) + index + 1;
    switch (kind) {
        case FieldKind::kFlag:
            // A flag has just one value that differs from the empty state, so flags tell read from
            // unread but not one seed from another.
            return 1;
        case FieldKind::kInt:
            // Negative on purpose, to exercise the sign: seed 1, index 0 gives -1001, returned as
            // the 32-bit pattern 4294966295.
            return static_cast<std::uint32_t>(-static_cast<std::int32_t>(base));
        case FieldKind::kUInt64:
            // Lies above 32 bits, so a reader that cut the value to a DWORD would fail the check:
            // seed 1, index 0 gives 1099511628777.
            return (std::uint64_t{1} << 40) + base;
        default:
            return base;
    }
}

template <class R>
void FillNode(DxDiagNode& node, const std::vector<Field<R>>& fields, int seed) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field<R>& f = fields[i];
        const std::uint64_t number = NumberValue(f.kind, i, seed);
        switch (f.kind) {
            case FieldKind::kText:
                node.SetText(f.name, TextValue(f.name, seed));
                break;
            case FieldKind::kUInt:
                node.SetUInt(f.name, static_cast<DWORD>(number));
                break;
            case FieldKind::kInt:
                // The cast turns the 32-bit pattern back into the negative number.
                node.SetInt(f.name, static_cast<LONG>(number));
                break;
            case FieldKind::kFlag:
                node.SetBool(f.name, true);
                break;
            case FieldKind::kUInt64:
                // 64-bit numbers travel as decimal text, because GetUInt64Property accepts only
                // text values.
                node.SetText(f.name, std::to_string(number));
                break;
        }
    }
}

// Checks that the first `filled` fields hold fixture `seed`'s values and the rest are empty.
template <class R>
::testing::AssertionResult HoldsFirst(const R& record, const std::vector<Field<R>>& fields,
                                      int seed, std::size_t filled) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field<R>& f = fields[i];
        const bool expectFilled = i < filled;
        if (f.kind == FieldKind::kText) {
            std::string want = expectFilled ? TextValue(f.name, seed) : std::string();
            // The reader keeps at most capacity - 1 characters and a terminator, so the expected
            // text is cut the same way. The subtraction cannot wrap, since an array member has at
            // least one element.
            if (want.size() > f.capacity - 1) want.resize(f.capacity - 1);
            if (f.text(record) != want) {
                return ::testing::AssertionFailure()
                       << WideToUtf8(f.name) << " is \"" << f.text(record) << "\", want \"" << want
                       << "\"";
            }
        } else {
            // Unread numbers must be 0, which NumberValue does not give for the seeds used here,
            // so a field read too far is noticed as well as one read too little.
            const std::uint64_t want = expectFilled ? NumberValue(f.kind, i, seed) : 0;
            if (f.number(record) != want) {
                return ::testing::AssertionFailure()
                       << WideToUtf8(f.name) << " is " << f.number(record) << ", want " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

template <class R>
::testing::AssertionResult HoldsAll(const R& record, const std::vector<Field<R>>& fields,
                                    int seed) {
    return HoldsFirst(record, fields, seed, fields.size());
}

// Finds or makes the node at a dotted path below `root`.
inline DxDiagNode& NodeAt(DxDiagNode& root, std::u16string_view path) {
    DxDiagNode* at = &root;
    while (true) {
        const std::size_t dot = path.find(u'.');
        // For the last part `dot` is npos, and substr then takes all that is left.
        const std::u16string_view part = path.substr(0, dot);
        DxDiagNode* next = at->Child(part);
        // An existing child is reused, so repeated calls with one path reach the same node and
        // tests can build a report first and alter it afterwards.
        at = next ? next : &at->AddChild(part);
        if (dot == std::u16string_view::npos) return *at;
        path.remove_prefix(dot + 1);
    }
}

// Adds `count` list items below `list`, item i filled with seed i + 1.
template <class R>
void AddItems(DxDiagNode& list, const std::vector<Field<R>>& fields, int count) {
    // Item 0 gets seed 1, so a check of items[1] needs seed 2.
    for (int i = 0; i < count; ++i)
        FillNode(list.AddIndexedChild(), fields, i + 1);
}
