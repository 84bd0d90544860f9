// Builds selector-table entries from C++ member functions, so that an
// operation can be sent by name with checked argument and result types.
// Include only from .cpp files that define a class's tables:
//
//   static const ZQ_Method_Entry k_methods[] = {
//     ZQ_METHOD("KOF_init", &KOF_Thing::KOF_init),
//     ZQ_METHOD("set_KOF_kind:", &KOF_Thing::set_KOF_kind),
//   };
//   ZQ_DEFINE_CLASS(KOF_Thing, ZQ_Root, k_methods, {})
#pragma once

#include "foundation/core/zq_root.h"

#include <type_traits>
#include <utility>

template <class T>
constexpr char zq_type_code() {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  if constexpr (std::is_void_v<U>) return 'v';
  else if constexpr (std::is_enum_v<U>) return zq_type_code<std::underlying_type_t<U>>();
  else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, uint8_t>) return 'C';
  else if constexpr (std::is_same_v<U, int8_t> || std::is_same_v<U, char>) return 'c';
  else if constexpr (std::is_same_v<U, int16_t>) return 's';
  else if constexpr (std::is_same_v<U, uint16_t>) return 'S';
  else if constexpr (std::is_same_v<U, int32_t>) return 'i';
  else if constexpr (std::is_same_v<U, uint32_t>) return 'I';
  else if constexpr (std::is_same_v<U, int64_t> || std::is_same_v<U, long long>) return 'q';
  else if constexpr (std::is_same_v<U, uint64_t> || std::is_same_v<U, unsigned long long>) return 'Q';
  else if constexpr (std::is_same_v<U, float>) return 'f';
  else if constexpr (std::is_same_v<U, double>) return 'd';
  else if constexpr (std::is_same_v<U, ZQ_Selector>) return ':';
  else if constexpr (std::is_same_v<U, KOF_C_String>) return 'r';
  else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_cv_t<std::remove_pointer_t<U>>;
    if constexpr (std::is_same_v<P, char>) return '*';
    else if constexpr (std::is_same_v<P, ZQ_Class>) return '#';
    // A type only declared where the table is built cannot be a known
    // object type there: it is handed over as a plain pointer.
    else if constexpr (!requires { sizeof(P); }) return '^';
    else if constexpr (std::is_base_of_v<ZQ_Root, P>) return '@';
    else return '^';
  } else if constexpr (std::is_class_v<U> && std::is_trivially_copyable_v<U>)
    return ZQ_Record_Type_Letter<U>::value;
  else if constexpr (std::is_class_v<U>) return '$';
  else return '?';
}

// The letter of a result: a reference result is handed over as the address
// of what it refers to.
template <class R>
constexpr char zq_result_code() {
  if constexpr (std::is_reference_v<R>) return '^';
  else return zq_type_code<R>();
}

// One argument read from its slot: a by-value parameter of a type that cannot
// be copied (a std::unique_ptr) is moved out of the caller's slot, which the
// operation then owns; every other argument is read as it lies.
template <class A>
constexpr decltype(auto) zq_argument(std::remove_reference_t<A> &slot) {
  if constexpr (!std::is_reference_v<A> && !std::is_copy_constructible_v<A>) return std::move(slot);
  else return (slot);
}

// Reads the arguments from `args` (a pointer to each, in order), calls
// `function` with them and stores its result, when it has one, at `result`,
// when that is given.
template <class R, class... A, class Function, size_t... I>
void zq_call_with_arguments(Function function, void *const *args, void *result,
                            std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    function(zq_argument<A>(*static_cast<std::remove_reference_t<A> *>(args[I]))...);
    (void)result;
  } else if constexpr (std::is_reference_v<R>) {
    auto *address = &function(zq_argument<A>(*static_cast<std::remove_reference_t<A> *>(args[I]))...);
    if (result) *static_cast<decltype(address) *>(result) = address;
  } else {
    R value = function(zq_argument<A>(*static_cast<std::remove_reference_t<A> *>(args[I]))...);
    if (result) *static_cast<R *>(result) = value;
  }
}

// Each library's selector tables use their own thunks: they are not
// exported, so the tables cost no symbol look-up when a library loads (only
// the type strings' contents are ever compared).
template <auto F>
struct __attribute__((visibility("hidden"))) zq_thunk;

template <class C, class R, class... A, R (C::*F)(A...)>
struct __attribute__((visibility("hidden"))) zq_thunk<F> {
  static constexpr char types[] = {zq_result_code<R>(), zq_type_code<A>()..., 0};
  static void invoke(ZQ_Root *target, void *const *args, void *result) {
    C *self = static_cast<C *>(target);
    zq_call_with_arguments<R, A...>([self](auto &&...a) -> R { return (self->*F)(std::forward<decltype(a)>(a)...); }, args,
                                    result, std::index_sequence_for<A...>{});
  }
};

template <class C, class R, class... A, R (C::*F)(A...) const>
struct __attribute__((visibility("hidden"))) zq_thunk<F> {
  static constexpr char types[] = {zq_result_code<R>(), zq_type_code<A>()..., 0};
  static void invoke(ZQ_Root *target, void *const *args, void *result) {
    const C *self = static_cast<const C *>(target);
    zq_call_with_arguments<R, A...>([self](auto &&...a) -> R { return (self->*F)(std::forward<decltype(a)>(a)...); }, args,
                                    result, std::index_sequence_for<A...>{});
  }
};

// Class operations: static member functions; the target is ignored.
template <class R, class... A, R (*F)(A...)>
struct __attribute__((visibility("hidden"))) zq_thunk<F> {
  static constexpr char types[] = {zq_result_code<R>(), zq_type_code<A>()..., 0};
  static void invoke(ZQ_Root *, void *const *args, void *result) {
    zq_call_with_arguments<R, A...>(F, args, result, std::index_sequence_for<A...>{});
  }
};

#define ZQ_METHOD(selector_name, function) \
  ZQ_Method_Entry { selector_name, zq_thunk<function>::types, &zq_thunk<function>::invoke }

// The operations of a category (see ZQ_add_category): free functions whose
// first parameter is the receiver, an instance of the class the category
// is added to.
template <auto F>
struct __attribute__((visibility("hidden"))) zq_category_thunk;

template <class C, class R, class... A, R (*F)(C *, A...)>
struct __attribute__((visibility("hidden"))) zq_category_thunk<F> {
  static constexpr char types[] = {zq_result_code<R>(), zq_type_code<A>()..., 0};
  static void invoke(ZQ_Root *target, void *const *args, void *result) {
    C *self = static_cast<C *>(target);
    zq_call_with_arguments<R, A...>([self](auto &&...a) -> R { return F(self, std::forward<decltype(a)>(a)...); },
                                    args, result, std::index_sequence_for<A...>{});
  }
};

#define ZQ_CATEGORY_METHOD(selector_name, function) \
  ZQ_Method_Entry { selector_name, zq_category_thunk<function>::types, &zq_category_thunk<function>::invoke }
