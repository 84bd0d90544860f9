// Name builders for the value-array family files. A family header defines
// KOG_FAMILY (storage class name), KOG_WORD and KOG_WORDS (family word and
// its plural), KOG_ELEMENT (element record) and KOG_VALUE (the type in which
// one element travels), then includes kog_array_family.inc.
#pragma once

#define KOG_PASTE3_(a, b, c) a##b##c
#define KOG_PASTE3(a, b, c) KOG_PASTE3_(a, b, c)
#define KOG_PASTE5_(a, b, c, d, e) a##b##c##d##e
#define KOG_PASTE5(a, b, c, d, e) KOG_PASTE5_(a, b, c, d, e)
#define KOG_STRING_(a) #a
#define KOG_STRING(a) KOG_STRING_(a)

// KOG_N(KOG_append_, ) is KOG_append_point in the point family.
#define KOG_N(before, after) KOG_PASTE3(before, KOG_WORD, after)
// KOG_NS(KOG_index_of_, _count) is KOG_index_of_points_count.
#define KOG_NS(before, after) KOG_PASTE3(before, KOG_WORDS, after)
// KOG_N2(KOG_replace_, _with_, ) is KOG_replace_point_with_point.
#define KOG_N2(before, middle, after) KOG_PASTE5(before, KOG_WORD, middle, KOG_WORD, after)
// The three classes of the family.
#define KOG_INTERFACE KOG_PASTE3(KOG_FAMILY, _Interface, )
#define KOG_ALGORITHMS KOG_PASTE3(KOG_FAMILY, _Algorithms, )
#define KOG_STORAGE KOG_FAMILY
// A selector name with its colons: KOG_SEL("KOG_append_", ":") is
// "KOG_append_point:"; KOG_SELS uses the plural.
#define KOG_SEL(before, after) before KOG_STRING(KOG_WORD) after
#define KOG_SELS(before, after) before KOG_STRING(KOG_WORDS) after

// ZQ_DEFINE_CLASS with its arguments expanded first.
#define KOG_DEFINE_CLASS(Name, Super, InstanceMethods, ClassMethods) \
  ZQ_DEFINE_CLASS(Name, Super, InstanceMethods, ClassMethods)
