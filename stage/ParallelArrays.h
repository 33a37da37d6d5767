#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "stage/Payload.h"

namespace Plexa {

// Payloads of parallel arrays: an item whose settings are a list of elements
// keeps them in its payload record (`Serialized`) as one array per element
// field, element i being entry i of every array. The columns, declared once,
// name each array's key, its member in the record and the element's field:
//
//   static constexpr auto Columns() {
//     return std::tuple{Plexa::Column{"degree", &DataSerialized::degree, &Data::degree}, ...};
//   }
//   template <class V> void Visit(V& v) { Plexa::VisitColumns(v, *this, Columns()); }
template <class Serialized, class Element, class T>
struct Column {
  std::string_view key;
  std::vector<T> Serialized::*array;
  T Element::*field;
};
// Spelled out for compilers without deduction for aggregates (clang before
// 17, the web toolchain's).
template <class Serialized, class Element, class T>
Column(std::string_view, std::vector<T> Serialized::*, T Element::*) -> Column<Serialized, Element, T>;

// The body of the payload record's Visit: each array under its key, in order.
template <class V, class Serialized, class... Cs>
void VisitColumns(V& v, Serialized& record, const std::tuple<Cs...>& columns) {
  std::apply([&](const auto&... c) { (v(c.key, record.*(c.array)), ...); }, columns);
}

// The elements as the payload record: every array as long as the list.
template <class Serialized, class Element, class... Cs>
Serialized ToColumns(const std::vector<Element>& elements, const std::tuple<Cs...>& columns) {
  Serialized s;
  std::apply(
      [&](const auto&... c) {
        for (const Element& e : elements) ((s.*(c.array)).push_back(e.*(c.field)), ...);
      },
      columns);
  return s;
}

// The elements as payload text: every array as long as the list.
template <class Serialized, class Element, class... Cs>
std::string WriteColumns(const std::vector<Element>& elements, const std::tuple<Cs...>& columns) {
  return WritePayload(ToColumns<Serialized>(elements, columns));
}

namespace payload_detail {
// Throws PayloadError: the payload has fewer "`key`" than `than`.
[[noreturn]] void FailShortColumn(std::string_view key, std::string_view than);
// Throws PayloadError: the payload has no "`key`".
[[noreturn]] void FailMissingColumn(std::string_view key);
// "`key`", quoted.
std::string Quoted(std::string_view key);

template <class Serialized, class... Cs>
void RequireRows(const Serialized& s, const std::tuple<Cs...>& columns, size_t rows, std::string_view than) {
  std::apply(
      [&](const auto&... c) {
        (((s.*(c.array)).size() < rows ? FailShortColumn(c.key, than) : void()), ...);
      },
      columns);
}
template <class Serialized, class Element, class... Cs>
void CopyRow(const Serialized& s, const std::tuple<Cs...>& columns, size_t i, Element& e) {
  std::apply([&](const auto&... c) { ((e.*(c.field) = (s.*(c.array))[i]), ...); }, columns);
}
}  // namespace payload_detail

// Reads a list whose length the first column gives: that key must be
// present, every other array at least as long (entries past it are ignored);
// each element starts from its defaults. Throws PayloadError and leaves
// `elements` as they were.
template <class Serialized, class Element, class First, class... Cs>
void ReadColumns(std::string_view text, const std::tuple<First, Cs...>& columns, std::vector<Element>& elements) {
  const std::string_view first = std::get<0>(columns).key;
  PayloadReader r(text);
  if (!r.Enter(first)) payload_detail::FailMissingColumn(first);
  r.Leave();
  Serialized s;
  ReadPayloadValue(r, s);
  const size_t n = (s.*(std::get<0>(columns).array)).size();
  payload_detail::RequireRows(s, columns, n, payload_detail::Quoted(first));
  std::vector<Element> fresh(n);
  for (size_t i = 0; i < n; ++i) payload_detail::CopyRow(s, columns, i, fresh[i]);
  elements = std::move(fresh);
}

// Reads the payload over a list whose length the item's template fixed
// (`elements`, `what` naming them in errors, as in "the laser has beams"):
// every array must be at least that long (entries past it are ignored), and
// each element keeps its fields that no column holds. Throws PayloadError
// and leaves `elements` as they were.
template <class Serialized, class Element, class... Cs>
void ReadColumnsOver(std::string_view text, const std::tuple<Cs...>& columns, std::vector<Element>& elements,
                     std::string_view what) {
  Serialized s;
  ReadPayload(text, s);
  payload_detail::RequireRows(s, columns, elements.size(), what);
  for (size_t i = 0; i < elements.size(); ++i) payload_detail::CopyRow(s, columns, i, elements[i]);
}

}  // namespace Plexa
