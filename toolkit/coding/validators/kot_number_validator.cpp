/*
 * Reads, checks and writes a single number, with the value kind choosing the syntax, the range and
 * the written form. Text is first turned into 8-bit characters in scratch_text, the number readers
 * work on that buffer, and the format methods leave their text in result_text and a verdict in
 * result_status. Validation, reading and display share these members, so one call can replace what
 * another left. Advice is worded from the last status and result, and therefore belongs right
 * after a validation. Scale and offset link the stored number to the displayed one.
 */
#include "toolkit/coding/validators/kot_number_validator.h"

#include "toolkit/coding/validators/kot_entry_rule.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/validators/internal/kot_validator_support.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr double k_e = 2.71828182845904523536;
constexpr double k_two_pi = 2 * k_pi;
constexpr double k_radians_per_degree = 0.0174532925199433;
constexpr double k_degrees_per_radian = 57.29577951308231;
constexpr uint32_t k_pi_character = 960;
// Serves both as the "no number" marker of the unsigned conversions and as the acceptance mask
// with every flag on.
constexpr uint32_t k_all_ones = 0xFFFFFFFFu;

// Own archive keys, after the formatter's.
enum Key : uint32_t { DISPLAY_STYLE, SCALE, OFFSET, PREFIX_TEXT, SUFFIX_TEXT, UNITS, KEY_COUNT };

// own_keys holds this class's keys alone and is indexed by Key; key_table is the formatter's keys
// followed by these, for callers that want the full list.
KOF_String_List *own_keys = nullptr;
KOF_String_List *key_table = nullptr;
std::once_flag keys_once;

void build_keys() {
  std::call_once(keys_once, [] {
    // The order must match the Key enumeration, because key() uses the enumerator as the index.
    static const KOF_C_String k_keys[KEY_COUNT] = {{"display_style", 13}, {"scale", 5},
                                                   {"offset", 6},         {"prefix_text", 11},
                                                   {"suffix_text", 11},   {"units", 5}};
    own_keys = KOF_string_list_from_records(k_keys, KEY_COUNT);
    key_table = KOT_key_table_after(KOF_Number_Formatter::get_KOF_key_table(), own_keys);
  });
}

KOF_String *key(Key k) {
  build_keys();
  return own_keys->elements[k];
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Decides whether a new validator starts with the negative flag cleared. Kinds not listed here,
// such as degrees, start with negatives accepted.
bool kind_refuses_negatives(uint32_t kind) {
  switch (kind) {
    case KOT_NUMBER_KIND_WHOLE:
    case KOT_NUMBER_KIND_PERCENT:
    case KOT_NUMBER_KIND_HEX:
    case KOT_NUMBER_KIND_HEX_BYTE:
    case KOT_NUMBER_KIND_DECIMAL_BYTE:
    case KOT_NUMBER_KIND_FLOAT_PERCENT:
      return true;
    default:
      return false;
  }
}

// The decimal byte counts as whole although it is read as a double. For it, as for the others,
// text without a usable number is invalid at once and no dangling exponent letter is skipped.
bool is_whole_kind(uint32_t kind) {
  return kind == KOT_NUMBER_KIND_WHOLE || kind == KOT_NUMBER_KIND_HEX ||
         kind == KOT_NUMBER_KIND_HEX_BYTE || kind == KOT_NUMBER_KIND_DECIMAL_BYTE;
}

bool is_percent_kind(uint32_t kind) {
  return kind == KOT_NUMBER_KIND_PERCENT || kind == KOT_NUMBER_KIND_FLOAT_PERCENT;
}

// An angle in radians brought into 0 to 2 pi.
template <class Real>
Real wrapped_radians(Real degrees, Real two_pi) {
  // The argument is in degrees and is converted first. For example -90 becomes -1.5708 and then 2
  // pi - 1.5708 = 4.7124, which is 270 degrees; 450 becomes 7.854 and fmod leaves 1.5708, which is
  // 90 degrees.
  Real a = degrees * Real(k_radians_per_degree);
  if (a < 0) return two_pi - std::fmod(-a, two_pi);
  if (a > two_pi) return std::fmod(a, two_pi);
  return a;
}

// Whether the number at the front of the text (after blanks and a sign) is
// written in hexadecimal ("0x..."), which no decimal kind takes.
bool written_in_hexadecimal(const char *t, uint32_t n) {
  uint32_t i = 0;
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  // One sign at most is stepped over, so "-0x1F" is recognised, and so is a bare "0x" that has no
  // digits yet.
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  return i + 1 < n && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X');
}

// The symbol an input of one character stands for: pi, e, or none (0).
double symbol_value(const KOF_Widestring *input) {
  // Exactly one character counts, so "pi" or "e " is no symbol. Returning 0 for none works because
  // neither constant is 0.
  if (!input || input->length != 1) return 0;
  uint32_t c = input->characters[0];
  if (c == 'P' || c == 'p' || c == k_pi_character) return k_pi;
  if (c == 'E' || c == 'e') return k_e;
  return 0;
}

// round(value * 255) for the byte kinds: negatives as 0, at most 255.
uint32_t byte_of(double value) {
  // Adding 0.5 before floor rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The negated comparison
  // below also sends NaN to 0, which a plain "v <= 0" would let through to the cast.
  double v = std::floor(value * 255 + 0.5);
  if (!(v > 0)) return 0;
  return v > 255 ? 255 : uint32_t(v);
}

// A double truncated into the unsigned range (no undefined conversion).
uint32_t truncated_unsigned(double value) {
  // The bounds are tested before the cast because converting a double outside the target's range
  // is undefined in C++. 3.9 gives 3, NaN and negatives give 0, and anything from 4294967295 up
  // gives all ones.
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return k_all_ones;
  return uint32_t(value);
}

// Truncates toward zero and saturates at the limits of the type, so 3e9 as int32_t becomes
// 2147483647. NaN becomes Whole(-1), the value whole_value_of_input treats as no number.
template <class Whole>
Whole truncated_whole(double value) {
  constexpr double lo = double(std::numeric_limits<Whole>::min());
  constexpr double hi = double(std::numeric_limits<Whole>::max());
  if (std::isnan(value)) return Whole(-1);
  if (value <= lo) return std::numeric_limits<Whole>::min();
  if (value >= hi) return std::numeric_limits<Whole>::max();
  return Whole(value);
}

// Turns a stored fraction into the percentage shown: 0.256 gives 25.6, 1.5 is held at 100, and
// negatives and NaN give 0.
double clamped_percent(double value) {
  double v = value * 100;
  if (!(v > 0)) return 0;
  return v > 100 ? 100 : v;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Number_Validator, KOF_Number_Formatter, {}, {})

KOT_Number_Validator *KOT_Number_Validator::KOF_init() { return KOF_init_with_value_kind(0); }

KOT_Number_Validator *KOT_Number_Validator::KOF_init_with_value_kind(uint32_t kind) {
  KOF_Number_Formatter::KOF_init();
  build_keys();
  value_kind = kind;
  // Everything is accepted to begin with, except negatives for the kinds that refuse them.
  acceptance_flags = kind_refuses_negatives(kind) ? k_all_ones & ~uint32_t(KOT_ACCEPTS_NEGATIVE)
                                                  : k_all_ones;
  if (is_percent_kind(kind)) dimension_unit = KOF_make_unit(1001, 7);
  else if (kind == KOT_NUMBER_KIND_DEGREES) dimension_unit = KOF_make_unit(201, 8);
  // Objects that are already there are kept, so running the initialiser again does not replace
  // them.
  if (!prefix) prefix = (new KOF_Widestring)->KOF_init();
  if (!suffix) suffix = (new KOF_Widestring)->KOF_init();
  if (!scratch_text) scratch_text = (new KOF_String)->KOF_init_with_capacity(256);
  if (!encoder) encoder = (new KOF_Widestring_Encoder)->KOF_init();
  // encode() depends on this link: it clears scratch_text and then expects the encoder to fill
  // that same string.
  encoder->set_KOF_target_string(scratch_text);
  return this;
}

KOT_Number_Validator::~KOT_Number_Validator() {
  ZQ_RELEASE(prefix);
  ZQ_RELEASE(suffix);
  ZQ_RELEASE(scratch_text);
  ZQ_RELEASE(encoder);
}

void KOT_Number_Validator::encode(KOF_Widestring *text) {
  // Cleared first, so null or empty text leaves an empty buffer rather than the previous input.
  // Character pointers taken from scratch_text should not be used past the next call.
  scratch_text->KOF_remove_all_elements();
  if (text && text->length) encoder->KOF_encode_widestring_encoding_index(text, 1);
}

void KOT_Number_Validator::set_result_to_copy_of(KOF_Widestring *input) {
  result_text->KOF_widestring_copy_from(input);
}

// Tells input that may still become a number (partial) from input that cannot (invalid). It looks
// at scratch_text, not at an argument, so the input must have been encoded just before.
uint32_t KOT_Number_Validator::status_without_value() const {
  const char *t = scratch_text->characters;
  uint32_t n = scratch_text->length;
  uint32_t start = 0;
  while (start < n && is_blank(t[start])) ++start;
  if (start == n) return KOT_VALIDATION_PARTIAL;
  // Whole kinds have no incomplete form other than blanks: a lone sign, point or letter is refused
  // outright.
  if (is_whole_kind(value_kind)) return KOT_VALIDATION_INVALID;
  if (is_percent_kind(value_kind))
    return (n - start == 1 && t[0] == '.') ? KOT_VALIDATION_PARTIAL : KOT_VALIDATION_INVALID;
  const char *rest = t + start;
  uint32_t rest_length = n - start;
  // This has to come before the sign tests below, or a lone "-" would be called partial even where
  // no negative can follow.
  if (rest[0] == '-' && !accepts(KOT_ACCEPTS_NEGATIVE)) return KOT_VALIDATION_INVALID;
  if (rest_length == 2 && (rest[0] == '+' || rest[0] == '-') && rest[1] == '.')
    return KOT_VALIDATION_PARTIAL;
  if (rest_length == 1 && std::strchr("+-.", rest[0])) return KOT_VALIDATION_PARTIAL;
  if (acceptance_flags) {
    // Compares without regard to case whether the typed text is the beginning of the word: "Na"
    // begins "nan" and is partial, while "nax" differs at the third letter and "nano" is longer
    // than the word.
    auto is_prefix_of = [&](const char *word) {
      if (rest_length > std::strlen(word)) return false;
      for (uint32_t i = 0; i < rest_length; ++i) {
        char c = rest[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
      }
      return true;
    };
    if (accepts(KOT_ACCEPTS_EMPTY_AND_NAN) && is_prefix_of("nan")) return KOT_VALIDATION_PARTIAL;
    if (accepts(KOT_ACCEPTS_INFINITY) && is_prefix_of("infinity")) return KOT_VALIDATION_PARTIAL;
  }
  return KOT_VALIDATION_INVALID;
}

// Encodes the input, reads a number by kind, looks at what follows it and then writes the
// normalised text. The number is held in stored form on the way: a fraction of 1 for percentages
// and bytes, radians for degrees once wrapped. A null input is invalid, whereas an empty one is
// valid as NaN or reported as no input, depending on the acceptance flags.
uint32_t KOT_Number_Validator::KOT_validate_input_context(KOF_Widestring *input, ZQ_Root *) {
  if (!input) {
    result_status = KOT_VALIDATION_INVALID;
    result_text->KOF_remove_all_elements();
    return result_status;
  }
  if (input->length == 0) {
    if (accepts(KOT_ACCEPTS_EMPTY_AND_NAN)) {
      result_status = KOT_VALIDATION_VALID;
      result_text->KOF_copy_characters_length("NaN", 3);
    } else {
      result_status = KOT_VALIDATION_NO_INPUT;
      result_text->KOF_remove_all_elements();
    }
    return result_status;
  }
  encode(input);
  if (scratch_text->length == 0) {
    result_status = accepts(KOT_ACCEPTS_EMPTY_AND_NAN) ? KOT_VALIDATION_VALID : KOT_VALIDATION_PARTIAL;
    return result_status;
  }
  const char *t = scratch_text->characters;
  const uint32_t n = scratch_text->length;
  // Each refusal from here on leaves the typed text in result_text. The field can show it
  // unchanged, and the advice method examines it to find out what was wrong.
  auto refuse = [&](uint32_t status) {
    result_status = status;
    set_result_to_copy_of(input);
    return status;
  };
  auto leading_minus = [&] {
    uint32_t i = 0;
    while (i < n && is_blank(t[i])) ++i;
    return i < n && t[i] == '-';
  };

  // used is the count of characters the reader consumed, and 0 means that it found no number. The
  // check for trailing characters starts from it.
  uint32_t used = 0, whole = 0;
  double number = 0, stored = 0;
  bool found = false;
  switch (value_kind) {
    case KOT_NUMBER_KIND_WHOLE:
    case KOT_NUMBER_KIND_HEX:
      // A minus sign would wrap the whole number: refused outright.
      if (leading_minus()) return refuse(KOT_VALIDATION_INVALID);
      used = value_kind == KOT_NUMBER_KIND_HEX ? KOF_unsigned_from_text_base(t, n, &whole, 16)
                                               : KOF_unsigned_from_text(t, n, &whole);
      found = used > 0;
      stored = whole;
      break;
    case KOT_NUMBER_KIND_HEX_BYTE:
      used = KOF_unsigned_from_text_base(t, n, &whole, 16);
      // A value above ff is treated as not found, so "1ff" (511) goes to status_without_value and
      // comes back invalid.
      found = used > 0 && whole <= 0xff && !leading_minus();
      stored = whole / 255.0;
      break;
    case KOT_NUMBER_KIND_DECIMAL_BYTE:
      used = KOF_double_from_text(t, n, &number);
      // Fractions are allowed on input but rounded on output: "127.5" is stored as 0.5, and
      // byte_of writes that as 128.
      found = used > 0 && number >= 0 && number <= 255;
      stored = number / 255;
      break;
    case KOT_NUMBER_KIND_PERCENT:
    case KOT_NUMBER_KIND_FLOAT_PERCENT:
      used = KOF_double_from_text(t, n, &number);
      // The limits apply to the typed percentage, before the division. A NaN fails both
      // comparisons and so counts as not found.
      found = used > 0 && number >= 0 && number <= 100;
      stored = number / 100;
      break;
    default:
      // The assignment is intended: a symbol's value is stored and tested in one step. When it is
      // 0 the input is read as an ordinary number and stored is set again below.
      if (value_kind == KOT_NUMBER_KIND_SYMBOLIC && (stored = symbol_value(input)) != 0) {
        used = n;  // the one symbol character
        found = true;
        break;
      }
      used = KOF_double_from_text(t, n, &number);
      found = used > 0;
      if (found && number < 0 && !accepts(KOT_ACCEPTS_NEGATIVE))
        return refuse(KOT_VALIDATION_INVALID);
      // Zero is partial rather than invalid here, because a "0" may be the start of an entry such
      // as "0.5".
      if (found && number == 0 && !accepts(KOT_ACCEPTS_ZERO)) return refuse(KOT_VALIDATION_PARTIAL);
      stored = number;
      break;
  }
  if (!found) return refuse(status_without_value());

  uint32_t i = used;
  // Lets an exponent pass while it is still being typed. If the reader stops after the "1" of
  // "1e-", the letter and the sign are stepped over and the input counts as 1. Whole and
  // percentage kinds get no such allowance, so there the letter is trailing text.
  bool skips_exponent_letter =
      !(is_whole_kind(value_kind) || is_percent_kind(value_kind)) &&
      (value_kind != KOT_NUMBER_KIND_SYMBOLIC || input->length > 1);
  if (skips_exponent_letter && i < n && (t[i] == 'e' || t[i] == 'g')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  }
  while (i < n && is_blank(t[i])) ++i;
  if (i < n) return refuse(KOT_VALIDATION_TRAILING);

  // Provisional, because the format method called next sets the status again. A whole number of
  // 4294967295 equals the all-ones marker, for instance, and ends as "NaN" and invalid.
  result_status = KOT_VALIDATION_VALID;
  // These kinds are written from the integer itself, not from stored. Degrees are wrapped to
  // radians and converted back when written, so 450 comes out as 90.
  if (value_kind == KOT_NUMBER_KIND_WHOLE || value_kind == KOT_NUMBER_KIND_HEX ||
      value_kind == KOT_NUMBER_KIND_HEX_BYTE)
    KOT_format_unsigned(whole);
  else if (value_kind == KOT_NUMBER_KIND_DEGREES)
    KOT_format_double(wrapped_radians(stored, k_two_pi));
  else
    KOT_format_double(stored);
  return result_status;
}

void KOT_Number_Validator::KOT_write_input_advice_into_context(KOF_Widestring *advice, ZQ_Root *) {
  if (!advice) return;
  std::string text;
  bool nan_ok = accepts(KOT_ACCEPTS_EMPTY_AND_NAN);
  // Tested before the status, so an empty result gets the message about empty input whatever the
  // status says.
  if (result_text->length == 0) {
    text = nan_ok ? "Empty input validates to NaN and is not an error."
                  : "Empty input does not evaluate to a number (not even 0).";
  } else if (result_status == KOT_VALIDATION_VALID) {
    switch (value_kind) {
      case KOT_NUMBER_KIND_WHOLE:
        text = "The input must be a whole number (zero or a positive integer).";
        break;
      case KOT_NUMBER_KIND_PERCENT:
      case KOT_NUMBER_KIND_FLOAT_PERCENT:
        text = "The input must be a decimal percentage with value between 0 and 100 inclusive.";
        break;
      case KOT_NUMBER_KIND_HEX: text = "The input must be a hexidecimal number."; break;
      case KOT_NUMBER_KIND_HEX_BYTE:
        text = "The input must be a hexidecimal number between 0 and ff inclusive.";
        break;
      case KOT_NUMBER_KIND_DECIMAL_BYTE:
        text = "The input must be a decimal number between 0 and 255 inclusive.";
        break;
      case KOT_NUMBER_KIND_DEGREES:
        text = "The input must be a decimal number in units of degrees.";
        break;
      case KOT_NUMBER_KIND_SYMBOLIC:
        text = "The input must be a decimal number or a symbol equivalent.";
        break;
      default: text = "The input must be a decimal number."; break;
    }
  } else if (result_status == KOT_VALIDATION_PARTIAL) {
    // Where zero is not accepted, validation reports an entered zero as partial, which is why this
    // case has a wording of its own.
    text = accepts(KOT_ACCEPTS_ZERO)
               ? "The number is partial."
               : "The partial number has leading zeros and will evaluate to zero which is not allowed.";
  } else if (result_status == KOT_VALIDATION_TRAILING) {
    text = "The input must not have trailing extraneous characters; but is valid otherwise.";
  } else if (result_status == KOT_VALIDATION_NO_INPUT) {
    text = nan_ok ? "Empty input validates to NaN and is not an error."
                  : "Empty input does not evaluate to a number (not even 0).";
  } else {
    // result_text holds the refused input here. Its length is at least 1, since the empty case was
    // taken by the first branch, so c[n - 1] exists.
    const uint32_t *c = result_text->characters;
    uint32_t n = result_text->length;
    uint32_t first = 0;
    while (first < n && (c[first] == ' ' || c[first] == '\t')) ++first;
    // The order matters: a comma at the end is named first, then blank input, and only then may
    // c[first] be read, because first equals n when there are only blanks.
    if (c[n - 1] == ',') text = "Numbers do not accept delimiters such as a comma. ";
    else if (first == n) text = "Blank input does not evaluate to a number (not even 0). ";
    else if (c[first] == '-' && !accepts(KOT_ACCEPTS_NEGATIVE)) text = "The input must be positive. ";
    else text = "The input is not a valid number. ";
    switch (value_kind) {
      case KOT_NUMBER_KIND_WHOLE: text += "Enter a positive whole number"; break;
      case KOT_NUMBER_KIND_PERCENT:
      case KOT_NUMBER_KIND_FLOAT_PERCENT:
        text += "Enter a decimal percentage between 0 and 100.";
        break;
      case KOT_NUMBER_KIND_HEX: text += "Enter a hex value (digits between 0 and f inclusive)."; break;
      case KOT_NUMBER_KIND_HEX_BYTE: text += "Enter a hex value between 0 and ff."; break;
      case KOT_NUMBER_KIND_DECIMAL_BYTE: text += "Enter a decimal number between 0 and 255."; break;
      case KOT_NUMBER_KIND_DEGREES: text += "Enter a decimal number between 0 and 360."; break;
      case KOT_NUMBER_KIND_SYMBOLIC:
        // Written through UTF-8 so that the pi letter lands as one character.
        text += nan_ok ? "Enter a valid decimal number, symbol or NaN."
                       : "Enter a valid decimal number or symbol (such as e, p or \xCF\x80 ).";
        break;
      default:
        text += nan_ok ? "Enter a valid decimal number or NaN." : "Enter a valid decimal number.";
        break;
    }
  }
  advice->KOF_set_from_utf8(text);
}

// Leaves the text in result_text, from where the callers append or copy it. A style other than
// fixed or exponent uses the automatic form.
void KOT_Number_Validator::format_for_display(double value) {
  switch (display_style) {
    case KOT_DISPLAY_FIXED: KOF_format_fixed(value); break;
    case KOT_DISPLAY_EXPONENT: KOF_format_in_power_notation(value); break;
    default: KOF_format_value(value); break;
  }
}

// False means that value may not have been written, so callers must not use it then. Characters
// after the number are not checked, and scratch_text is overwritten.
bool KOT_Number_Validator::stored_number(KOF_Widestring *stored, double *value) {
  if (!stored || stored->length == 0) return false;
  encode(stored);
  return KOF_double_from_text(scratch_text->characters, scratch_text->length, value) > 0;
}

// Appends prefix, number and suffix to the output; with scale 1.8 and offset 32 a stored "2" is
// shown as 35.6. A stored text that holds no number appends nothing, not even the prefix.
void KOT_Number_Validator::KOT_compose_text_value(KOF_Widestring *output, KOF_Widestring *stored) {
  double number;
  if (!output || !stored_number(stored, &number)) return;
  format_for_display(number * scale + offset);
  output->KOF_widestring_append_array(prefix);
  output->KOF_widestring_append_array(result_text);
  output->KOF_widestring_append_array(suffix);
}

// Leaves out the prefix and suffix, so that the edited text can go back through
// KOT_set_stored_text_from_entered_text, which does not strip them.
void KOT_Number_Validator::KOT_append_editable_text_of_stored_text(KOF_Widestring *output,
                                                                  KOF_Widestring *stored) {
  double number;
  if (!output || !stored_number(stored, &number)) return;
  format_for_display(number * scale + offset);
  output->KOF_widestring_append_array(result_text);
}

void KOT_Number_Validator::KOT_append_display_text_of_current_text_adding(KOF_Widestring *output,
                                                                         double addend) {
  double number;
  if (!output || !stored_number(current_text, &number)) return;
  // The addend joins after scale and offset, so it is in displayed units: with scale 1.8 and
  // offset 32, a current "2" and an addend of 1 give 36.6.
  format_for_display(number * scale + offset + addend);
  output->KOF_widestring_append_array(prefix);
  output->KOF_widestring_append_array(result_text);
  output->KOF_widestring_append_array(suffix);
}

// Undoes the scaling of the display: with scale 1.8 and offset 32, an entered "35.6" is stored as
// (35.6 - 32) / 1.8 = 2. Empty input empties the stored text, while unreadable input leaves it as
// it was.
void KOT_Number_Validator::KOT_set_stored_text_from_entered_text(KOF_Widestring *stored,
                                                                KOF_Widestring *entered) {
  if (!stored) return;
  if (!entered || entered->length == 0) {
    stored->KOF_remove_all_elements();
    return;
  }
  double number;
  if (!stored_number(entered, &number)) return;
  // A scale of 0 maps every stored number to the same display value, so no stored number can be
  // worked out; the test also prevents a division by zero.
  if (scale == 0) {
    stored->KOF_remove_all_elements();
    return;
  }
  // The quotient is written in the display style, so the stored text carries the digits that style
  // gives.
  format_for_display((number - offset) / scale);
  stored->KOF_widestring_copy_from(result_text);
}

double KOT_Number_Validator::KOT_display_value_of(double value) { return value * scale + offset; }

// Reads a text into the stored form of its kind, such as 0.25 for "25" percent. It sets
// result_status but leaves result_text alone; null means reading result_text itself. NaN stands
// for no value, and any branch that rejects a number simply leaves value at NaN.
template <class Real>
Real KOT_Number_Validator::real_value_of_input(KOF_Widestring *text) {
  constexpr Real nan = std::numeric_limits<Real>::quiet_NaN();
  if (!text) text = result_text;
  bool nan_ok = accepts(KOT_ACCEPTS_EMPTY_AND_NAN);
  if (text->length == 0) {
    result_status = nan_ok ? KOT_VALIDATION_VALID : KOT_VALIDATION_INVALID;
    return nan;
  }
  encode(text);
  const char *t = scratch_text->characters;
  const uint32_t n = scratch_text->length;
  Real value = nan;
  uint32_t used = 0;
  const Real symbol = Real(symbol_value(text));
  if (value_kind == KOT_NUMBER_KIND_SYMBOLIC && symbol != 0) {
    value = symbol;
    used = n;
  } else if (value_kind == KOT_NUMBER_KIND_HEX || value_kind == KOT_NUMBER_KIND_HEX_BYTE) {
    uint32_t whole = 0;
    used = KOF_unsigned_from_text_base(t, n, &whole, 16);
    if (used) {
      if (value_kind == KOT_NUMBER_KIND_HEX) value = Real(whole);
      else if (whole <= 0xff) value = Real(whole / 255.0);
    }
  } else if (!written_in_hexadecimal(t, n)) {
    // A decimal kind reads decimal numbers only ("0x10" is none).
    Real number = 0;
    // The float version uses the float reader directly, instead of reading a double and narrowing
    // it.
    if constexpr (sizeof(Real) == sizeof(float)) used = KOF_float_from_text(t, n, &number);
    else used = KOF_double_from_text(t, n, &number);
    if (used) {
      switch (value_kind) {
        // This is the only kind that applies scale and offset in this method: "2" with scale 1.8
        // and offset 32 reads as 35.6.
        case KOT_NUMBER_KIND_SCALED_DECIMAL: value = Real(number * scale + offset); break;
        case KOT_NUMBER_KIND_PERCENT:
        case KOT_NUMBER_KIND_FLOAT_PERCENT:
          if (number >= 0 && number <= 100) value = number / 100;
          break;
        case KOT_NUMBER_KIND_DECIMAL_BYTE:
          if (number >= 0 && number <= 255) value = number / 255;
          break;
        case KOT_NUMBER_KIND_DEGREES:
          // Past a hundred turns either way no angle is meant: none is read.
          if (std::fabs(double(number)) <= KOT_ENTRY_ANGLE_DEGREES)
            value = wrapped_radians<Real>(number, Real(k_two_pi));
          break;
        default: value = number; break;
      }
    }
  }
  uint32_t i = used;
  while (i < n && is_blank(t[i])) ++i;
  // Anything but blanks after a number that was read voids it, even when NaN is accepted. If
  // nothing was read, value is already NaN and the last step decides the status.
  if (used && i < n) {
    result_status = KOT_VALIDATION_INVALID;
    return nan;
  }
  // With NaN accepted, a text that gave no number also ends as NaN with a valid status, so the
  // status alone does not show that a number was read.
  result_status = (std::isnan(value) && !nan_ok) ? KOT_VALIDATION_INVALID : KOT_VALIDATION_VALID;
  return value;
}

double KOT_Number_Validator::KOT_double_value_of_input(KOF_Widestring *text) {
  return real_value_of_input<double>(text);
}

float KOT_Number_Validator::KOT_float_value_of_input(KOF_Widestring *text) {
  return real_value_of_input<float>(text);
}

// Whole(-1) marks failure, which is -1 for the signed type and 4294967295 for the unsigned one. An
// entered number with that value is therefore reported as invalid too.
template <class Whole>
Whole KOT_Number_Validator::whole_value_of_input(KOF_Widestring *text) {
  if (!text) text = result_text;
  encode(text);
  const char *t = scratch_text->characters;
  const uint32_t n = scratch_text->length;
  Whole value = Whole(-1);
  uint32_t used;
  if constexpr (std::is_signed_v<Whole>) used = KOF_int_from_text(t, n, &value);
  else used = KOF_unsigned_from_text(t, n, &value);
  if (!used) value = Whole(-1);
  uint32_t i = used;
  while (i < n && is_blank(t[i])) ++i;
  if (i < n) value = Whole(-1);
  else if (used && (scale != 1 || offset != 0)) value = truncated_whole<Whole>(value * scale + offset);
  result_status = value == Whole(-1) ? KOT_VALIDATION_INVALID : KOT_VALIDATION_VALID;
  return value;
}

int32_t KOT_Number_Validator::KOT_int_value_of_input(KOF_Widestring *text) {
  return whole_value_of_input<int32_t>(text);
}

uint32_t KOT_Number_Validator::KOT_unsigned_value_of_input(KOF_Widestring *text) {
  return whole_value_of_input<uint32_t>(text);
}

void KOT_Number_Validator::KOT_format_int(int32_t value) {
  char buffer[16];
  // The counterpart of whole_value_of_input: its failure marker is written as "NaN" and stays
  // invalid, so a failed reading does not show up as -1.
  if (value == -1) {
    result_text->KOF_copy_characters_length("NaN", 3);
    result_status = KOT_VALIDATION_INVALID;
  } else {
    char *end = KOF_int_to_text(buffer, value);
    result_text->KOF_copy_characters_length(buffer, uint32_t(end - buffer));
    result_status = KOT_VALIDATION_VALID;
  }
  // The whole-number formatters set the form to 1 and the real ones to 2; a value that is not
  // finite sets it to 0.
  conversion_form = 1;
}

void KOT_Number_Validator::KOT_format_unsigned(uint32_t value) {
  char buffer[16];
  if (value == k_all_ones) {
    result_text->KOF_copy_characters_length("NaN", 3);
    result_status = KOT_VALIDATION_INVALID;
  } else {
    // Only the two hexadecimal kinds are written in base 16; the rest use the decimal writer.
    char *end = (value_kind == KOT_NUMBER_KIND_HEX || value_kind == KOT_NUMBER_KIND_HEX_BYTE)
                    ? KOF_unsigned_to_hex_text(buffer, value)
                    : QC_pretty_format_unsigned(buffer, value);
    result_text->KOF_copy_characters_length(buffer, uint32_t(end - buffer));
    result_status = KOT_VALIDATION_VALID;
  }
  conversion_form = 1;
}

// Expects the stored form, not the displayed number: 0.25 for 25 percent, 0.5 for byte 128,
// radians for degrees. The conversion back happens in the switch, so passing a value already
// converted would apply it twice.
void KOT_Number_Validator::KOT_format_double(double value) {
  if (std::isinf(value) || std::isnan(value)) {
    // The text is the same whether or not the value is accepted; just the status differs. An
    // infinity loses its sign and is written as "Inf" either way.
    bool accepted = accepts(std::isnan(value) ? KOT_ACCEPTS_EMPTY_AND_NAN : KOT_ACCEPTS_INFINITY);
    result_text->KOF_copy_characters_length(std::isnan(value) ? "NaN" : "Inf", 3);
    result_status = accepted ? KOT_VALIDATION_VALID : KOT_VALIDATION_INVALID;
    conversion_form = 0;
    return;
  }
  char buffer[64];
  char *end;
  switch (value_kind) {
    case KOT_NUMBER_KIND_DECIMAL:
    case KOT_NUMBER_KIND_SCALED_DECIMAL: end = KOF_double_to_fixed_text(buffer, 12, value); break;
    case KOT_NUMBER_KIND_PERCENT: end = KOF_double_to_fixed_text(buffer, 12, clamped_percent(value)); break;
    case KOT_NUMBER_KIND_FLOAT_PERCENT:
      end = KOF_float_to_fixed_text(buffer, 4, float(clamped_percent(value)));
      break;
    case KOT_NUMBER_KIND_HEX: end = KOF_unsigned_to_hex_text(buffer, truncated_unsigned(value)); break;
    case KOT_NUMBER_KIND_HEX_BYTE: end = KOF_unsigned_to_hex_text(buffer, byte_of(value)); break;
    case KOT_NUMBER_KIND_DECIMAL_BYTE: end = QC_pretty_format_unsigned(buffer, byte_of(value)); break;
    case KOT_NUMBER_KIND_DEGREES: end = QC_pretty_format_double(buffer, value * k_degrees_per_radian); break;
    case KOT_NUMBER_KIND_FLOAT: end = KOF_float_to_text(buffer, float(value)); break;
    case KOT_NUMBER_KIND_SYMBOLIC:
      // end must point one past the last character, hence the + 1 after copying "e". Null stands
      // for pi, which is outside ASCII and cannot go through the char buffer; it is appended below
      // as one wide character.
      if (std::fabs(value - k_e) <= 1e-12) end = std::strcpy(buffer, "e") + 1;
      else if (std::fabs(value - k_pi) <= 1e-12) end = nullptr;
      else end = QC_pretty_format_double(buffer, value);
      break;
    default: end = QC_pretty_format_double(buffer, value); break;
  }
  if (end) {
    result_text->KOF_copy_characters_length(buffer, uint32_t(end - buffer));
  } else {
    result_text->KOF_remove_all_elements();
    result_text->KOF_widestring_append_element(k_pi_character);
  }
  conversion_form = 2;
  result_status = KOT_VALIDATION_VALID;
}

// Follows the double version with float writers, but a NaN or an infinity is invalid here whatever
// the acceptance flags say.
void KOT_Number_Validator::KOT_format_float(float value) {
  if (std::isinf(value) || std::isnan(value)) {
    result_text->KOF_copy_characters_length(std::isnan(value) ? "NaN" : "Inf", 3);
    result_status = KOT_VALIDATION_INVALID;
    conversion_form = 0;
    return;
  }
  char buffer[64];
  char *end;
  switch (value_kind) {
    case KOT_NUMBER_KIND_DECIMAL:
    case KOT_NUMBER_KIND_SCALED_DECIMAL: end = KOF_float_to_fixed_text(buffer, 4, value); break;
    case KOT_NUMBER_KIND_PERCENT:
    case KOT_NUMBER_KIND_FLOAT_PERCENT:
      end = KOF_float_to_fixed_text(buffer, 4, float(clamped_percent(value)));
      break;
    case KOT_NUMBER_KIND_HEX: end = KOF_unsigned_to_hex_text(buffer, truncated_unsigned(value)); break;
    case KOT_NUMBER_KIND_HEX_BYTE: end = KOF_unsigned_to_hex_text(buffer, byte_of(value)); break;
    case KOT_NUMBER_KIND_DECIMAL_BYTE: end = QC_pretty_format_unsigned(buffer, byte_of(value)); break;
    case KOT_NUMBER_KIND_DEGREES: end = KOF_float_to_text(buffer, float(value * k_degrees_per_radian)); break;
    case KOT_NUMBER_KIND_SYMBOLIC:
      // Between 2 and 4 neighbouring floats lie about 2.4e-7 apart, so with this tolerance only
      // the float nearest to e, or to pi, is written as the symbol.
      if (std::fabs(value - float(k_e)) <= 1e-7f) end = std::strcpy(buffer, "e") + 1;
      else if (std::fabs(value - float(k_pi)) <= 1e-7f) end = nullptr;
      else end = KOF_float_to_text(buffer, value);
      break;
    default: end = KOF_float_to_text(buffer, value); break;
  }
  if (end) {
    result_text->KOF_copy_characters_length(buffer, uint32_t(end - buffer));
  } else {
    result_text->KOF_remove_all_elements();
    result_text->KOF_widestring_append_element(k_pi_character);
  }
  conversion_form = 2;
  result_status = KOT_VALIDATION_VALID;
}

KOF_String_List *KOT_Number_Validator::get_KOF_key_table() {
  build_keys();
  return key_table;
}

void KOT_Number_Validator::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The formatter's values go first and this class's own follow, the same order as in the key
  // table and in decoding.
  KOF_Number_Formatter::KOF_encode_with_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(display_style, key(DISPLAY_STYLE), KOT_DISPLAY_AUTOMATIC);
  coder->KOF_encode_double_for_key_default(scale, key(SCALE), 1.0);
  coder->KOF_encode_double_for_key_default(offset, key(OFFSET), 0.0);
  coder->KOF_encode_object_for_key(prefix, key(PREFIX_TEXT));
  coder->KOF_encode_object_for_key(suffix, key(SUFFIX_TEXT));
  KOT_encode_unit_for_key(coder, dimension_unit, key(UNITS));
}

void KOT_Number_Validator::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  KOF_Number_Formatter::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  // Each decode call is handed the member's current value and its answer is stored back. The
  // status it reports is not looked at, so a failed key does not stop the ones after it.
  display_style = coder->KOF_decode_unsigned_for_key_status(display_style, key(DISPLAY_STYLE), &status);
  scale = coder->KOF_decode_double_for_key_status(scale, key(SCALE), &status);
  offset = coder->KOF_decode_double_for_key_status(offset, key(OFFSET), &status);
  KOT_decode_widestring_for_key(coder, &prefix, key(PREFIX_TEXT));
  KOT_decode_widestring_for_key(coder, &suffix, key(SUFFIX_TEXT));
  dimension_unit = KOT_decode_unit_for_key(coder, dimension_unit, key(UNITS));
}

extern "C" void KOT_number_validator_class_setup(int32_t mode) {
  // Builds the key tables ahead of use. Other modes do nothing, and the tables are then built by
  // the first initialiser or key lookup.
  if (mode == 1) build_keys();
}
