// The archives, number text, sorts, appends and inflation beside what a
// user would otherwise pick (RapidJSON, simdjson, std::to_chars /
// from_chars, std::sort, std::vector, zlib's uncompress), each measured in
// the same run. Every time row prints the project's time, the peer's time
// and their ratio (project / peer: below 1 the project is faster); every
// throughput row prints both rates and their ratio (project / peer: above 1
// the project is faster).
//
//   build-bench/bench/Quorvel_archive_bench [repeats] [archive|fresh|text|warm|appends|numbers|full|fullwarm]
// ("archive" prints only the archive rows, for profiling the coders;
// "fresh" runs only the fresh-memory binary round trip, `repeats` times
// each side, for profiling that row alone; "text" only the text archive's
// fresh read beside the peers' parses; "warm" only the text archive's warm
// read, for profiling it; "appends" only the sort and append rows;
// "numbers" only the number text rows; "full" only the full tree's text
// read, the tree beside a million doubles; "fullwarm" only that read, for
// profiling it.)
#include "arrays/families/kog_point3d_array.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_int_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_value_text.h"
#include "toolkit/kot_toolkit.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if ZQ_BENCH_SIMDJSON
#include <simdjson.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <string>
#include <utility>
#include <vector>

namespace {

int g_repeats = 5;
bool g_warm_text_only = false;
uint64_t g_sink = 0;

// The best of `g_repeats` runs of `work`, in milliseconds, after one untimed
// run: the first run grows the heap (first-touch page faults), which would
// be charged to whichever side happens to run first.
double best_ms(const std::function<void()> &work) {
  work();
  double best = 1e300;
  for (int r = 0; r < g_repeats; ++r) {
    auto start = std::chrono::steady_clock::now();
    work();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, ms);
  }
  return best;
}

// The best of `g_repeats` runs of `work`, in milliseconds, after one
// untimed run; what each run answers is handed to `after` once the clock
// has stopped.
double best_ms_then(const std::function<ZQ_Root *()> &work, const std::function<void(ZQ_Root *)> &after) {
  after(work());
  double best = 1e300;
  for (int r = 0; r < g_repeats; ++r) {
    auto start = std::chrono::steady_clock::now();
    ZQ_Root *result = work();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    after(result);
    best = std::min(best, ms);
  }
  return best;
}

// One run of `work` from the same heap as every other: what the allocator
// keeps from the runs before is given back first (untimed), so that it
// maps and faults in fresh pages as a program that reads or writes one
// archive does. Keeps the fastest run's time and page faults (a page made
// ready in bulk counts as one too).
struct Fresh_Best {
  double ms = 1e300;
  long faults = 0;
};

void fresh_run(const std::function<void()> &work, Fresh_Best *best) {
  malloc_trim(0);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  auto start = std::chrono::steady_clock::now();
  work();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  getrusage(RUSAGE_SELF, &after);
  if (ms < best->ms) *best = {ms, after.ru_minflt - before.ru_minflt};
}

// The best of `g_repeats` fresh runs, after one untimed one; the fastest
// run's page faults into `faults` when given.
double best_ms_fresh(const std::function<void()> &work, long *faults = nullptr) {
  Fresh_Best untimed, best;
  fresh_run(work, &untimed);
  for (int r = 0; r < g_repeats; ++r) fresh_run(work, &best);
  if (faults) *faults = best.faults;
  return best.ms;
}

// Both sides of a fresh row, their runs alternating, so that a busy spell
// of the (shared) machine falls on both sides alike.
void best_fresh_alternating(const std::function<void()> &project, const std::function<void()> &peer,
                            Fresh_Best *project_best, Fresh_Best *peer_best) {
  Fresh_Best untimed;
  fresh_run(project, &untimed);
  fresh_run(peer, &untimed);
  for (int r = 0; r < g_repeats; ++r) {
    fresh_run(project, project_best);
    fresh_run(peer, peer_best);
  }
}

void row(const char *work, const char *peer, double project, double other, const char *goal) {
  std::printf("%-44s %10.2f ms  %-22s %10.2f ms  ratio %5.2fx  (goal %s)\n", work, project, peer,
              other, project / other, goal);
}

// The best of `g_repeats` runs of each side, the two sides taking turns
// run by run after one untimed run each, so that both meet the same phases
// of a shared machine (its caches, its memory traffic, its clock).
std::pair<double, double> alternating_best(const std::function<void()> &project, const std::function<void()> &other) {
  project();
  other();
  double best[2] = {1e300, 1e300};
  for (int r = 0; r < g_repeats; ++r) {
    for (int side = 0; side < 2; ++side) {
      auto start = std::chrono::steady_clock::now();
      (side == 0 ? project : other)();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      best[side] = std::min(best[side], ms);
    }
  }
  return {best[0], best[1]};
}

// A time row of the two sides' best runs, taken in turns.
void alternating_row(const char *work, const char *peer, const std::function<void()> &project,
                     const std::function<void()> &other, const char *goal) {
  auto [project_best, other_best] = alternating_best(project, other);
  row(work, peer, project_best, other_best, goal);
}

// A throughput row: megabytes of input a second on each side.
void rate_row(const char *work, const char *peer, double project, double other, const char *goal) {
  std::printf("%-44s %7.1f MB/s  %-22s %7.1f MB/s  ratio %5.2fx  (goal %s)\n", work, project, peer,
              other, project / other, goal);
}

// ---- The object tree ------------------------------------------------------

KOF_String *constant(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
}

class ZQB_Node : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQB_Node)

  int32_t id = 0;
  double value = 0;
  KOF_String *name = nullptr;
  KOF_Object_Array *children = nullptr;

  static KOF_String *k(int i) {
    static KOF_String *keys[] = {constant("id"), constant("value"), constant("name"), constant("children")};
    return keys[i];
  }
  ZQB_Node *KOF_init() override {
    ZQ_Root::KOF_init();
    return this;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *c) override {
    c->KOF_prepare_nested_coder_for(nullptr);
    c->KOF_encode_int_for_key_default(id, k(0), 0);
    c->KOF_encode_double_for_key_default(value, k(1), 0);
    if (name) c->KOF_encode_string_for_key(name, k(2));
    c->KOF_encode_object_for_key(children, k(3));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(this);
    uint32_t s;
    id = c->KOF_decode_int_for_key_status(id, k(0), &s);
    value = c->KOF_decode_double_for_key_status(value, k(1), &s);
    name = c->KOF_decode_string_for_key_status(name, k(2), &s);
    children = static_cast<KOF_Object_Array *>(c->KOT_decode_object_of_class_for_key_status(
        children, KOF_Object_Array::KOF_class_record(), k(3), &s));
  }

 protected:
  ~ZQB_Node() override {
    ZQ_RELEASE(name);
    ZQ_RELEASE(children);
  }
};

ZQ_DEFINE_CLASS(ZQB_Node, ZQ_Root, {}, {})

const int k_branching[] = {5, 6, 6, 7, 7};  // 10,296 objects over 6 levels
int g_objects = 0;

ZQB_Node *make_tree(int level, std::mt19937_64 &random) {
  auto *node = (new ZQB_Node)->KOF_init();
  node->id = g_objects++;
  node->value = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
  std::string name = "node " + std::to_string(node->id);
  node->name = (new KOF_String)->KOF_init();
  node->name->KOF_append_characters_length(name.data(), uint32_t(name.size()));
  if (level < 5) {
    node->children = (new KOF_Object_Array)->KOF_init();
    for (int i = 0; i < k_branching[level]; ++i) {
      ZQB_Node *child = make_tree(level + 1, random);
      KOF_object_array_append(node->children, child);
      child->KOF_release();
    }
  }
  return node;
}

// A copy of the tree made directly: the objects, names and arrays any read
// of the archive must make, with no coder. Its time with the release of the
// copy is the floor under a decode.
ZQB_Node *copy_tree(const ZQB_Node *source) {
  auto *node = (new ZQB_Node)->KOF_init();
  node->id = source->id;
  node->value = source->value;
  node->name = (new KOF_String)->KOF_init();
  node->name->KOF_append_characters_length(source->name->characters, source->name->length);
  if (source->children) {
    node->children = (new KOF_Object_Array)->KOF_init();
    for (uint32_t i = 0; i < source->children->length; ++i) {
      ZQB_Node *child = copy_tree(static_cast<ZQB_Node *>(source->children->elements[i]));
      KOF_object_array_append(node->children, child);
      child->KOF_release();
    }
  }
  return node;
}

void add_json(rapidjson::Value &object, const ZQB_Node *node, rapidjson::Document::AllocatorType &a) {
  object.SetObject();
  object.AddMember("id", node->id, a);
  object.AddMember("value", node->value, a);
  object.AddMember("name", rapidjson::Value(node->name->characters, node->name->length, a), a);
  if (node->children) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (uint32_t i = 0; i < node->children->length; ++i) {
      rapidjson::Value child;
      add_json(child, static_cast<ZQB_Node *>(node->children->elements[i]), a);
      list.PushBack(child, a);
    }
    object.AddMember("children", list, a);
  }
}

#if ZQ_BENCH_SIMDJSON
// The nodes of a JSON tree made from simdjson's document (what a program
// reading the JSON would do to have the objects the archive's read makes).
ZQB_Node *node_from_json(simdjson::dom::element element) {
  simdjson::dom::object object;
  if (element.get(object) != simdjson::SUCCESS) return nullptr;
  auto *node = (new ZQB_Node)->KOF_init();
  int64_t id = 0;
  if (object["id"].get(id) == simdjson::SUCCESS) node->id = int32_t(id);
  double value = 0;
  if (object["value"].get(value) == simdjson::SUCCESS) node->value = value;
  std::string_view name;
  if (object["name"].get(name) == simdjson::SUCCESS) {
    node->name = (new KOF_String)->KOF_init();
    node->name->KOF_append_characters_length(name.data(), uint32_t(name.size()));
  }
  simdjson::dom::array list;
  if (object["children"].get(list) == simdjson::SUCCESS) {
    node->children = (new KOF_Object_Array)->KOF_init();
    for (simdjson::dom::element child : list) {
      ZQB_Node *made = node_from_json(child);
      KOF_object_array_append(node->children, made);
      if (made) made->KOF_release();
    }
  }
  return node;
}
#endif

// ---- The full tree: the object tree beside a large value array ---------------

// The tree and a run of a million doubles under one root, as a document
// holding its objects and a long sampled signal is written.
class ZQB_Full : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQB_Full)

  ZQB_Node *tree = nullptr;
  KOF_Double_Array *samples = nullptr;

  static KOF_String *k(int i) {
    static KOF_String *keys[] = {constant("tree"), constant("samples")};
    return keys[i];
  }
  ZQB_Full *KOF_init() override {
    ZQ_Root::KOF_init();
    return this;
  }
  void KOF_encode_with_coder(KOF_Keyed_Coder *c) override {
    c->KOF_prepare_nested_coder_for(nullptr);
    c->KOF_encode_object_for_key(tree, k(0));
    c->KOF_encode_object_for_key(samples, k(1));
  }
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) override {
    auto *c = static_cast<KOT_Dictionary_Coder *>(keyed);
    c->KOF_prepare_nested_coder_for(this);
    uint32_t s;
    tree = static_cast<ZQB_Node *>(c->KOF_decode_object_for_key_status(tree, k(0), &s));
    samples = static_cast<KOF_Double_Array *>(c->KOT_decode_object_of_class_for_key_status(
        samples, KOF_Double_Array::KOF_class_record(), k(1), &s));
  }

 protected:
  ~ZQB_Full() override {
    ZQ_RELEASE(tree);
    ZQ_RELEASE(samples);
  }
};

ZQ_DEFINE_CLASS(ZQB_Full, ZQ_Root, {}, {})

KOT_Encoding_Options_Record options(uint32_t type) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  o.does_keep_silent = 1;
  o.security_type = 0;
  return o;
}

// One write and one read of the tree through the coder; `coder` reused
// (warm buffers) or nil (a new coder each time: fresh memory).
void coder_round_trip(ZQB_Node *tree, uint32_t type, KOT_Dictionary_Coder *coder) {
  bool fresh = coder == nullptr;
  if (fresh)
    coder = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(type));
  coder->KOT_encode_root_object(tree);
  KOF_String *archive = coder->get_KOT_encoding();
  KOT_Dictionary_Coder *reader =
      fresh ? (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(type))
            : coder;
  KOF_String *bytes = archive;
  KOF_String *copy = nullptr;
  if (!fresh) {  // the reader's own encoding is not read in place of itself
    copy = (new KOF_String)->KOF_init();
    copy->KOF_append_characters_length(archive->characters, archive->length);
    bytes = copy;
  }
  ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, bytes);
  g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
  if (back) back->KOF_release();
  if (copy) copy->KOF_release();
  if (fresh) {
    reader->KOF_release();
    coder->KOF_release();
  }
}

void json_round_trip(const rapidjson::Document &document, rapidjson::StringBuffer *warm) {
  rapidjson::StringBuffer fresh_buffer;
  rapidjson::StringBuffer &buffer = warm ? *warm : fresh_buffer;
  buffer.Clear();
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  rapidjson::Document back;
  back.Parse(buffer.GetString(), buffer.GetSize());
  g_sink += back["id"].GetInt() + 1;
}

// Peak resident growth (KiB) of `work` (the high-water mark reset first).
long peak_growth_kib(const std::function<void()> &work) {
  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  auto read = [](const char *field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0L;
  };
  long before = read("VmRSS:");
  work();
  return read("VmHWM:") - before;
}

// The fresh round trip, and the same per byte of each side's output (the
// binary format is about three times the bytes of the same tree as JSON).
void fresh_round_trip_rows(ZQB_Node *tree, const rapidjson::Document &document) {
  Fresh_Best ours, theirs;
  best_fresh_alternating([&] { coder_round_trip(tree, 1, nullptr); }, [&] { json_round_trip(document, nullptr); },
                         &ours, &theirs);
  double project = ours.ms, peer = theirs.ms;
  row("binary archive write+read of the tree, fresh", "RapidJSON write+DOM, fresh", project, peer,
      "<= 1.0x");
  std::printf("  (page faults of the fastest run: %ld, RapidJSON %ld)\n", ours.faults, theirs.faults);
  auto *coder = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(1));
  coder->KOT_encode_root_object(tree);
  double archive_mb = coder->get_KOT_encoding()->length / 1e6;
  coder->KOF_release();
  rapidjson::StringBuffer json;
  rapidjson::Writer<rapidjson::StringBuffer> writer(json);
  document.Accept(writer);
  double json_mb = json.GetSize() / 1e6;
  rate_row("  the same, bytes written and read a second", "RapidJSON, fresh", 2 * archive_mb / (project / 1e3),
           2 * json_mb / (peer / 1e3), ">= 1.0x");
}

// Only the warm text read, `g_repeats` times after one untimed run (for
// profiling that row alone); "warm" as the second argument.
void warm_text_read_only(ZQB_Node *tree) {
  KOT_Dictionary_Coder *coder =
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
  coder->KOT_encode_root_object(tree);
  KOF_String *text = (new KOF_String)->KOF_init();
  text->KOF_append_characters_length(coder->get_KOT_encoding()->characters, coder->get_KOT_encoding()->length);
  double best = best_ms_then([&] { return coder->KOT_decode_root_object_from_string(nullptr, text); },
                             [&](ZQ_Root *back) {
                               g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
                               if (back) back->KOF_release();
                             });
  std::printf("text archive read, warm heap: best of %d, %.2f ms (%u bytes)\n", g_repeats, best, text->length);
  text->KOF_release();
  coder->KOF_release();
}

void archive_rows(bool fresh_only, bool text_read_only) {
  std::mt19937_64 random(7);
  ZQB_Node *tree = make_tree(0, random);
  rapidjson::Document document;
  add_json(document, tree, document.GetAllocator());
  std::printf("object tree: %d objects over 6 levels\n", g_objects);
  if (g_warm_text_only) {
    warm_text_read_only(tree);
    tree->KOF_release();
    return;
  }
  if (fresh_only) {
    fresh_round_trip_rows(tree, document);
    return;
  }

  rapidjson::StringBuffer warm_buffer;
  if (!text_read_only) {
    KOT_Dictionary_Coder *warm_coder =
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(1));
    row("binary archive write+read", "RapidJSON write+parse",
        best_ms([&] { coder_round_trip(tree, 1, warm_coder); }),
        best_ms([&] { json_round_trip(document, &warm_buffer); }), "<= 0.7x");
    // The whole tree written and read back, new coders and new output on one
    // side, a new buffer and a new document on the other, each run from the
    // same heap.
    fresh_round_trip_rows(tree, document);
    warm_coder->KOF_release();
  }

  KOT_Dictionary_Coder *text_coder =
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
  if (!text_read_only)
    row("text dictionary write+read", "RapidJSON write+parse",
        best_ms([&] { coder_round_trip(tree, 0, text_coder); }),
        best_ms([&] { json_round_trip(document, &warm_buffer); }), "<= 1.0x");
  text_coder->KOT_encode_root_object(tree);
  KOF_String *text = (new KOF_String)->KOF_init();
  text->KOF_append_characters_length(text_coder->get_KOT_encoding()->characters,
                                     text_coder->get_KOT_encoding()->length);
  rapidjson::StringBuffer json;
  {
    rapidjson::Writer<rapidjson::StringBuffer> writer(json);
    document.Accept(writer);
  }
  if (!text_read_only)
    row("text dictionary read", "RapidJSON parse", best_ms([&] {
          ZQ_Root *back = text_coder->KOT_decode_root_object_from_string(nullptr, text);
          if (back) back->KOF_release();
        }),
        best_ms([&] {
          rapidjson::Document back;
          back.Parse(json.GetString(), json.GetSize());
          g_sink += back.IsObject();
        }),
        "<= 1.0x");
  std::printf("  (text archive %u bytes, JSON %zu bytes)\n", text->length, json.GetSize());
  // Read throughput per byte of input, objects made: a new reader makes the
  // tree's objects from the text archive; the peers parse the same tree as
  // JSON into a new document (a new parser for simdjson). Each run starts
  // from the same heap.
  long text_faults = 0, rapid_faults = 0, simd_faults = 0;
  double text_read_ms = best_ms_fresh([&] {
    KOT_Dictionary_Coder *reader =
        (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
    ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, text);
    g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
    if (back) back->KOF_release();
    reader->KOF_release();
  }, &text_faults);
  double rapid_read_ms = best_ms_fresh([&] {
    rapidjson::Document back;
    back.Parse(json.GetString(), json.GetSize());
    g_sink += back.IsObject();
  }, &rapid_faults);
  auto megabytes_a_second = [](size_t bytes, double ms) { return double(bytes) / (ms * 1000.0); };
  double text_rate = megabytes_a_second(text->length, text_read_ms);
  rate_row("text archive read, objects made", "RapidJSON DOM parse", text_rate,
           megabytes_a_second(json.GetSize(), rapid_read_ms), ">= 1.0x");
#if ZQ_BENCH_SIMDJSON
  simdjson::padded_string padded(json.GetString(), json.GetSize());
  double simd_read_ms = best_ms_fresh([&] {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) == simdjson::SUCCESS) g_sink += root.is_object();
  }, &simd_faults);
  rate_row("text archive read, objects made", "simdjson DOM parse", text_rate,
           megabytes_a_second(json.GetSize(), simd_read_ms), ">= 0.6x");
  std::printf("  (%.2f ms, RapidJSON %.2f ms, simdjson %.2f ms; page faults of the fastest runs: %ld, %ld, %ld)\n",
              text_read_ms, rapid_read_ms, simd_read_ms, text_faults, rapid_faults, simd_faults);
  // The same work on a warm heap, where a virtual machine's page faults
  // (tens of microseconds each when it is busy) do not weigh: the reader
  // kept, the objects it made released between runs; simdjson's parser
  // kept with its buffers. Only in the "text" run: the rows after these
  // are measured on the heap the rows above leave.
  if (text_read_only) {
    // The read alone: the objects it made are released after the clock
    // stops (simdjson's kept parser gives nothing back between its runs
    // either); the read with their release is printed beside it.
    double warm_text_ms = best_ms_then([&] { return text_coder->KOT_decode_root_object_from_string(nullptr, text); },
                                       [&](ZQ_Root *back) {
                                         g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
                                         if (back) back->KOF_release();
                                       });
    double warm_text_released_ms = best_ms([&] {
      ZQ_Root *back = text_coder->KOT_decode_root_object_from_string(nullptr, text);
      g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
      if (back) back->KOF_release();
    });
    simdjson::dom::parser kept_parser;
    double warm_simd_ms = best_ms([&] {
      simdjson::dom::element root;
      if (kept_parser.parse(padded).get(root) == simdjson::SUCCESS) g_sink += root.is_object();
    });
    // What a program reading the JSON would do to have the same objects:
    // simdjson's parse, then the nodes made from its document.
    double warm_simd_objects_ms = best_ms_then(
        [&]() -> ZQ_Root * {
          simdjson::dom::element root;
          if (kept_parser.parse(padded).get(root) != simdjson::SUCCESS) return nullptr;
          return node_from_json(root);
        },
        [&](ZQ_Root *back) {
          g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
          if (back) back->KOF_release();
        });
    rate_row("text archive read, warm heap", "simdjson DOM, kept", megabytes_a_second(text->length, warm_text_ms),
             megabytes_a_second(json.GetSize(), warm_simd_ms), ">= 0.67x");
    std::printf("  (%.2f ms, simdjson %.2f ms; with the release of the objects made: %.2f ms)\n", warm_text_ms,
                warm_simd_ms, warm_text_released_ms);
    rate_row("text archive read, warm heap", "simdjson + the objects", megabytes_a_second(text->length, warm_text_ms),
             megabytes_a_second(json.GetSize(), warm_simd_objects_ms), "none: the same work");
    std::printf("  (simdjson's parse and the same objects made from its document: %.2f ms)\n", warm_simd_objects_ms);
  }
#else
  std::printf("  (simdjson row left out: libsimdjson-dev was not found when the bench was built)\n");
#endif
  text_coder->KOF_release();
  text->KOF_release();
  if (text_read_only) {
    tree->KOF_release();
    return;
  }

  long ours = peak_growth_kib([&] { coder_round_trip(tree, 0, nullptr); });
  long theirs = peak_growth_kib([&] { json_round_trip(document, nullptr); });
  std::printf("%-44s %10ld KiB  %-22s %10ld KiB  ratio %5.2fx  (goal <= 1.0x)\n",
              "text round trip, peak memory growth", ours, "RapidJSON round trip", theirs,
              theirs > 0 ? double(ours) / double(theirs) : 0.0);
  // What the round trip cannot do without: its text, held whole while it
  // is read, and the objects the read makes (made here with no coder).
  long written = peak_growth_kib([&] {
    auto *writer = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
    writer->KOT_encode_root_object(tree);
    g_sink += writer->get_KOT_encoding()->length;
    writer->KOF_release();
  });
  long objects = peak_growth_kib([&] {
    ZQB_Node *copy = copy_tree(tree);
    g_sink += copy->id + 1;
    copy->KOF_release();
  });
  // The read alone, from a text written before: the objects and the
  // reader's own lists. The round trip cannot go below the text and this.
  auto *writer = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
  writer->KOT_encode_root_object(tree);
  KOF_String *written_text = writer->get_KOT_encoding();
  long read = peak_growth_kib([&] {
    auto *reader = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
    ZQ_Root *back = reader->KOT_decode_root_object_from_string(nullptr, written_text);
    g_sink += back ? static_cast<ZQB_Node *>(back)->id + 1 : 0;
    if (back) back->KOF_release();
    reader->KOF_release();
  });
  long text_kib = long(written_text->length) / 1024;
  writer->KOF_release();
  std::printf("  (of which the text written alone: %ld KiB, the text itself %ld KiB; the text read alone: %ld KiB;"
              " the objects made with no coder: %ld KiB)\n",
              written, text_kib, read, objects);
  // Last, so that the copies it makes leave the heap as the rows above found it.
  double floor = best_ms([&] {
    ZQB_Node *copy = copy_tree(tree);
    g_sink += copy->id + 1;
    copy->KOF_release();
  });
  double json_ms = best_ms([&] { json_round_trip(document, &warm_buffer); });
  std::printf("  (the objects of the rows above made and released with no coder: %.2f ms, %.2fx RapidJSON write+parse)\n",
              floor, floor / json_ms);
  tree->KOF_release();
}

// ---- The full tree -----------------------------------------------------------

// The text archive of the object tree beside a million doubles (the values
// the nodes hold, uniform in +-10^6, written shortest) read on a warm heap
// beside simdjson's DOM of the same JSON, kept parser: time rows (project /
// peer). "full" as the second argument runs only these rows; "fullwarm"
// only the archive's read, `repeats` times, for profiling it.
void full_tree_rows(bool read_only) {
  std::mt19937_64 random(7);
  g_objects = 0;
  auto *full = (new ZQB_Full)->KOF_init();
  full->tree = make_tree(0, random);
  const uint32_t n = 1000000;
  std::vector<double> values(n);
  for (double &v : values) v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
  full->samples = (new KOF_Double_Array)->KOF_init();
  full->samples->KOF_double_array_append_elements_count(values.data(), n);

  KOT_Dictionary_Coder *coder =
      (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options(0));
  coder->KOT_encode_root_object(full);
  KOF_String *text = (new KOF_String)->KOF_init();
  text->KOF_append_characters_length(coder->get_KOT_encoding()->characters, coder->get_KOT_encoding()->length);
  // What is read must be what was written: every sample's bits.
  {
    ZQ_Root *back = coder->KOT_decode_root_object_from_string(nullptr, text);
    auto *read = static_cast<ZQB_Full *>(back);
    bool same = read && read->samples && read->samples->length == n && read->tree &&
                std::memcmp(read->samples->elements, values.data(), n * sizeof(double)) == 0;
    if (back) back->KOF_release();
    if (!same) {
      std::printf("full tree: the text archive did not read back the samples written\n");
      std::exit(1);
    }
  }
  auto release = [](ZQ_Root *back) {
    g_sink += back ? uint64_t(static_cast<ZQB_Full *>(back)->samples->length) : 0;
    if (back) back->KOF_release();
  };
  if (read_only) {
    double ms = best_ms_then([&] { return coder->KOT_decode_root_object_from_string(nullptr, text); }, release);
    std::printf("full tree text archive read, warm heap: best of %d, %.2f ms (%u bytes)\n", g_repeats, ms,
                text->length);
    text->KOF_release();
    coder->KOF_release();
    full->KOF_release();
    return;
  }

  rapidjson::Document document;
  document.SetObject();
  {
    rapidjson::Value tree;
    add_json(tree, full->tree, document.GetAllocator());
    document.AddMember("tree", tree, document.GetAllocator());
    rapidjson::Value list(rapidjson::kArrayType);
    list.Reserve(n, document.GetAllocator());
    for (double v : values) list.PushBack(v, document.GetAllocator());
    document.AddMember("samples", list, document.GetAllocator());
  }
  rapidjson::StringBuffer json;
  {
    rapidjson::Writer<rapidjson::StringBuffer> writer(json);
    document.Accept(writer);
  }
  std::printf("full tree: %d objects and %u doubles; text archive %u bytes, JSON %zu bytes\n", g_objects, n,
              text->length, json.GetSize());
  auto read = [&] { return coder->KOT_decode_root_object_from_string(nullptr, text); };
  double ours = best_ms_then(read, release);
  double ours_released = best_ms([&] { release(read()); });
  double rapid = best_ms([&] {
    rapidjson::Document back;
    back.Parse(json.GetString(), json.GetSize());
    g_sink += back.IsObject();
  });
  row("full tree text read, warm heap", "RapidJSON DOM parse", ours, rapid, "<= 1.0x");
#if ZQ_BENCH_SIMDJSON
  simdjson::padded_string padded(json.GetString(), json.GetSize());
  simdjson::dom::parser kept_parser;
  // The read and simdjson's parse taking turns run by run, so that a busy
  // spell of the shared machine falls on both alike (the read's time in
  // this row is its best in these turns); the objects read are released
  // after the clock stops.
  auto parse = [&] {
    simdjson::dom::element root;
    if (kept_parser.parse(padded).get(root) == simdjson::SUCCESS) g_sink += root.is_object();
  };
  release(read());
  parse();
  double ours_turns = 1e300, simd = 1e300;
  for (int r = 0; r < g_repeats; ++r) {
    auto start = std::chrono::steady_clock::now();
    ZQ_Root *back = read();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ours_turns = std::min(ours_turns, ms);
    release(back);
    start = std::chrono::steady_clock::now();
    parse();
    simd = std::min(simd, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  // The same objects made from simdjson's document: the nodes and the array.
  double simd_objects = best_ms_then(
      [&]() -> ZQ_Root * {
        simdjson::dom::element root;
        if (kept_parser.parse(padded).get(root) != simdjson::SUCCESS) return nullptr;
        auto *made = (new ZQB_Full)->KOF_init();
        made->tree = node_from_json(root["tree"]);
        made->samples = (new KOF_Double_Array)->KOF_init();
        simdjson::dom::array list;
        if (root["samples"].get(list) == simdjson::SUCCESS) {
          made->samples->KOF_ensure_capacity(uint32_t(list.size()));
          for (simdjson::dom::element e : list) {
            double v = 0;
            if (e.get(v) == simdjson::SUCCESS) KOF_double_array_append(made->samples, v);
          }
        }
        return made;
      },
      release);
  row("full tree text read, warm heap", "simdjson DOM, kept", ours_turns, simd, "<= 1.5x");
  row("full tree text read, warm heap", "simdjson + the objects", ours, simd_objects, "none: the same work");
#else
  std::printf("  (simdjson rows left out: libsimdjson-dev was not found when the bench was built)\n");
#endif
  std::printf("  (the read with the release of the objects made: %.2f ms)\n", ours_released);
  text->KOF_release();
  coder->KOF_release();
  full->KOF_release();
}

// ---- Number text ------------------------------------------------------------

void number_rows() {
  std::mt19937_64 random(11);
  const int n = 1000000;
  std::vector<double> values(n);
  for (double &v : values) {
    // Every magnitude the writers meet: plain decimals and exponents.
    double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
    int exponent = std::uniform_int_distribution<int>(-8, 10)(random);
    v = mantissa * std::pow(10.0, exponent);
  }
  std::vector<std::string> texts(n);
  char buffer[64];
  for (int i = 0; i < n; ++i) texts[i] = std::string(buffer, QC_pretty_format_double(buffer, values[i]));
  alternating_row("KOF_double_from_text (1M pretty texts)", "std::from_chars", [&] {
        double sum = 0, v;
        for (const std::string &t : texts) {
          KOF_double_from_text(t.data(), uint32_t(t.size()), &v);
          sum += v;
        }
        g_sink += uint64_t(sum);
      },
      [&] {
        double sum = 0, v;
        for (const std::string &t : texts) {
          std::from_chars(t.data(), t.data() + t.size(), v);
          sum += v;
        }
        g_sink += uint64_t(sum);
      },
      "<= 1.1x");
  alternating_row("KOT_scan_double_text (1M pretty texts)", "std::from_chars", [&] {
        double sum = 0, v = 0;
        for (const std::string &t : texts) {
          KOT_scan_double_text(t.data(), t.size(), &v);
          sum += v;
        }
        g_sink += uint64_t(sum);
      },
      [&] {
        double sum = 0, v = 0;
        for (const std::string &t : texts) {
          std::from_chars(t.data(), t.data() + t.size(), v);
          sum += v;
        }
        g_sink += uint64_t(sum);
      },
      "<= 1.1x");
  // The same values as %.17g texts (17 significant digits, past the short
  // exact form) and as the shortest texts that read back (to_chars).
  std::vector<std::string> full_texts(n), shortest_texts(n);
  for (int i = 0; i < n; ++i) {
    full_texts[i] = std::string(buffer, size_t(std::snprintf(buffer, sizeof buffer, "%.17g", values[i])));
    shortest_texts[i] = std::string(buffer, std::to_chars(buffer, buffer + 64, values[i]).ptr);
  }
  auto peer_read = [](const std::vector<std::string> &all) {
    return [&all] {
      double sum = 0, v = 0;
      for (const std::string &t : all) {
        std::from_chars(t.data(), t.data() + t.size(), v);
        sum += v;
      }
      g_sink += uint64_t(sum);
    };
  };
  for (int shortest = 0; shortest < 2; ++shortest) {
    const std::vector<std::string> &all = shortest ? shortest_texts : full_texts;
    const char *what = shortest ? "shortest" : "%.17g";
    char label[96];
    std::snprintf(label, sizeof label, "KOF_double_from_text (1M %s texts)", what);
    alternating_row(label, "std::from_chars", [&] {
          double sum = 0, v = 0;
          for (const std::string &t : all) {
            KOF_double_from_text(t.data(), uint32_t(t.size()), &v);
            sum += v;
          }
          g_sink += uint64_t(sum);
        },
        peer_read(all), "<= 1.1x");
    std::snprintf(label, sizeof label, "KOT_scan_double_text (1M %s texts)", what);
    alternating_row(label, "std::from_chars", [&] {
          double sum = 0, v = 0;
          for (const std::string &t : all) {
            KOT_scan_double_text(t.data(), t.size(), &v);
            sum += v;
          }
          g_sink += uint64_t(sum);
        },
        peer_read(all), "<= 1.1x");
  }
  // The %.17g and the shortest texts held in one buffer, a space after
  // each, read one after another as a program reading a column of numbers
  // reads them: each reader is told where the buffer ends, not where the
  // number does, and answers where it stopped.
  for (int shortest = 0; shortest < 2; ++shortest) {
    const std::vector<std::string> &all = shortest ? shortest_texts : full_texts;
    std::string joined;
    for (const std::string &t : all) (joined += t) += ' ';
    const char *what = shortest ? "shortest" : "%.17g";
    char label[96];
    std::snprintf(label, sizeof label, "KOF_double_from_text (1M %s, one buffer)", what);
    alternating_row(label, "std::from_chars", [&] {
          double sum = 0, v = 0;
          const char *at = joined.data(), *end = at + joined.size();
          while (at < end) {
            uint32_t read = KOF_double_from_text(at, uint32_t(end - at), &v);
            if (read == 0) break;
            at += read + 1;
            sum += v;
          }
          g_sink += uint64_t(sum);
        },
        [&] {
          double sum = 0, v = 0;
          const char *at = joined.data(), *end = at + joined.size();
          while (at < end) {
            auto [stop, fault] = std::from_chars(at, end, v);
            if (fault != std::errc()) break;
            at = stop + 1;
            sum += v;
          }
          g_sink += uint64_t(sum);
        },
        "<= 1.0x");
  }
  alternating_row("QC_pretty_format_double (1M)", "std::to_chars shortest", [&] {
        uint64_t total = 0;
        for (double v : values) total += uint64_t(QC_pretty_format_double(buffer, v) - buffer);
        g_sink += total;
      },
      [&] {
        uint64_t total = 0;
        for (double v : values) total += uint64_t(std::to_chars(buffer, buffer + 64, v).ptr - buffer);
        g_sink += total;
      },
      "<= 1.1x");
  // The defaults store's text is held in place in the value answered (a
  // std::string, before, took a heap block for a text past its own 15
  // characters); the peer writes into a buffer.
  alternating_row("zq_defaults::real_text (1M)", "std::to_chars shortest", [&] {
        uint64_t total = 0;
        for (double v : values) total += zq_defaults::real_text(v).size();
        g_sink += total;
      },
      [&] {
        uint64_t total = 0;
        for (double v : values) total += uint64_t(std::to_chars(buffer, buffer + 64, v).ptr - buffer);
        g_sink += total;
      },
      "<= 1.05x");
  alternating_row("KOF_double_to_exact_text (1M)", "std::to_chars shortest", [&] {
        uint64_t total = 0;
        for (double v : values) total += uint64_t(KOF_double_to_exact_text(buffer, v) - buffer);
        g_sink += total;
      },
      [&] {
        uint64_t total = 0;
        for (double v : values) total += uint64_t(std::to_chars(buffer, buffer + 64, v).ptr - buffer);
        g_sink += total;
      },
      "<= 1.3x");
  // The values above have 16 or 17 digits, so the exact text is mostly the
  // shortest one (the general text reads back for about 1 in 12). Values
  // typed or computed to a few decimals, as documents mostly hold, take the
  // general text instead: the other side of the decision.
  std::vector<double> short_values(n);
  for (double &v : short_values) {
    double digits = double(std::uniform_int_distribution<int>(-999999, 999999)(random));
    v = digits / std::pow(10.0, std::uniform_int_distribution<int>(0, 6)(random));
  }
  alternating_row("KOF_double_to_exact_text, few decimals (1M)", "std::to_chars shortest", [&] {
        uint64_t total = 0;
        for (double v : short_values) total += uint64_t(KOF_double_to_exact_text(buffer, v) - buffer);
        g_sink += total;
      },
      [&] {
        uint64_t total = 0;
        for (double v : short_values) total += uint64_t(std::to_chars(buffer, buffer + 64, v).ptr - buffer);
        g_sink += total;
      },
      "<= 1.3x");
}

// ---- Sorts ------------------------------------------------------------------

int32_t compare_points(const KOG_Point *a, const KOG_Point *b) {
  if (a->x != b->x) return a->x < b->x ? 2 : 3;
  if (a->y != b->y) return a->y < b->y ? 2 : 3;
  return 1;
}

int32_t compare_points3d(const KOG_Point3D *a, const KOG_Point3D *b) {
  if (a->x != b->x) return a->x < b->x ? 2 : 3;
  if (a->y != b->y) return a->y < b->y ? 2 : 3;
  if (a->z != b->z) return a->z < b->z ? 2 : 3;
  return 1;
}

void sort_rows() {
  std::mt19937_64 random(3);
  const uint32_t n = 1000000;
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  std::vector<double> source(n);
  for (double &v : source) v = d(random);
  std::vector<KOG_Point> points(n);
  for (KOG_Point &p : points) p = {d(random), d(random)};
  std::vector<KOG_Point3D> points3d(n);
  for (KOG_Point3D &p : points3d) p = {d(random), d(random), d(random)};

  KOF_Double_Array *array = (new KOF_Double_Array)->KOF_init();
  std::vector<double> copy;
  row("KOF_sort_ascending, 1M doubles", "std::sort", best_ms([&] {
        array->KOF_remove_all_elements();
        array->KOF_double_array_append_elements_count(source.data(), n);
        array->KOF_sort_ascending();
      }),
      best_ms([&] {
        copy = source;
        std::sort(copy.begin(), copy.end());
      }),
      "<= 1.3x");

  // Ordered finds in the sorted doubles: 1M probes, half of them elements.
  std::vector<double> probes(n);
  for (uint32_t i = 0; i < n; ++i) probes[i] = (i & 1) ? d(random) : copy[(i * 2654435761u) % n];
  alternating_row("KOF_double_array_ordered_find, 1M probes", "std::binary_search", [&] {
        uint64_t found = 0;
        for (double v : probes) found += array->KOF_double_array_ordered_find(v) != KOF_NOT_FOUND;
        g_sink += found;
      },
      [&] {
        uint64_t found = 0;
        for (double v : probes) found += std::binary_search(copy.begin(), copy.end(), v);
        g_sink += found;
      },
      "<= 1.0x");
  array->KOF_release();

  KOG_Point_Array *point_array = (new KOG_Point_Array)->KOF_init();
  std::vector<KOG_Point> point_copy;
  row("point sort with a compare function, 1M", "std::sort", best_ms([&] {
        point_array->KOG_set_points_count_capacity(points.data(), n, n);
        point_array->KOG_sort_with_compare(compare_points);
      }),
      best_ms([&] {
        point_copy = points;
        std::sort(point_copy.begin(), point_copy.end(),
                  [](const KOG_Point &a, const KOG_Point &b) { return compare_points(&a, &b) == 2; });
      }),
      "<= 1.2x");

  // Ordered finds in the sorted points: 1M probes, half of them elements
  // of the array and half not, the same probes on both sides.
  std::vector<KOG_Point> point_probes(n);
  for (uint32_t i = 0; i < n; ++i)
    point_probes[i] = (i & 1) ? KOG_Point{d(random), d(random)} : point_copy[(i * 2654435761u) % n];
  alternating_row("point ordered find with a compare function, 1M", "std::lower_bound", [&] {
        uint64_t found = 0;
        for (const KOG_Point &p : point_probes)
          found += point_array->KOG_ordered_find_point_compare(p, compare_points) != KOF_NOT_FOUND;
        g_sink += found;
      },
      [&] {
        uint64_t found = 0;
        for (const KOG_Point &p : point_probes) {
          auto at = std::lower_bound(point_copy.begin(), point_copy.end(), p, [](const KOG_Point &a, const KOG_Point &b) {
            return compare_points(&a, &b) == 2;
          });
          found += at != point_copy.end() && compare_points(&*at, &p) == 1;
        }
        g_sink += found;
      },
      "<= 1.0x");
  point_array->KOF_release();

  KOG_Point3D_Array *point3d_array = (new KOG_Point3D_Array)->KOF_init();
  std::vector<KOG_Point3D> point3d_copy;
  row("3-D point sort with a compare function, 1M", "std::sort", best_ms([&] {
        point3d_array->KOG_set_point3ds_count_capacity(points3d.data(), n, n);
        point3d_array->KOG_sort_with_compare(compare_points3d);
      }),
      best_ms([&] {
        point3d_copy = points3d;
        std::sort(point3d_copy.begin(), point3d_copy.end(),
                  [](const KOG_Point3D &a, const KOG_Point3D &b) { return compare_points3d(&a, &b) == 2; });
      }),
      "<= 1.2x");
  point3d_array->KOF_release();
}

// ---- Appends ----------------------------------------------------------------

// The append loops again, each side compiled sixteen times, its loop
// placed 4 bytes further on each time: where a loop this short falls
// against the processor's 64-byte fetch lines changes its time by up to
// half (either side's; even the appender's loop, the same instructions as
// the vector's, runs 0.5x to 1.4x the vector's from one build to the next),
// so one placement alone says little. The two sides of each placement take
// turns run by run.
constexpr int k_append_placements = 16;
constexpr int k_append_count = 10000000;

enum class Placed_Append { bytes, bytes_appender, ints, ints_appender };

template <Placed_Append Kind, int Pad>
[[gnu::noinline]] void placed_append() {
  asm volatile(".nops %c0" ::"i"(Pad * 4 + 1));
  if constexpr (Kind == Placed_Append::bytes || Kind == Placed_Append::bytes_appender) {
    KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
    if constexpr (Kind == Placed_Append::bytes) {
      for (int i = 0; i < k_append_count; ++i) KOF_bytes_append(bytes, uint8_t(i));
    } else {
      KOF_Bytes_Appender appender(bytes);
      for (int i = 0; i < k_append_count; ++i) appender.append(uint8_t(i));
    }
    g_sink += bytes->elements[k_append_count / 2];
    bytes->KOF_release();
  } else {
    KOF_Int_Array *ints = (new KOF_Int_Array)->KOF_init();
    if constexpr (Kind == Placed_Append::ints) {
      for (int i = 0; i < k_append_count; ++i) KOF_int_array_append(ints, i);
    } else {
      KOF_Int_Array_Appender appender(ints);
      for (int i = 0; i < k_append_count; ++i) appender.append(i);
    }
    g_sink += uint64_t(ints->elements[k_append_count / 2]);
    ints->KOF_release();
  }
}

template <class Element, int Pad>
[[gnu::noinline]] void placed_push_back() {
  asm volatile(".nops %c0" ::"i"(Pad * 4 + 1));
  std::vector<Element> elements;
  for (int i = 0; i < k_append_count; ++i) elements.push_back(Element(i));
  g_sink += uint64_t(elements[k_append_count / 2]);
}

template <Placed_Append Kind, class Element, int... Pad>
void placed_append_row(const char *work, std::integer_sequence<int, Pad...>) {
  std::vector<std::pair<double, double>> placed = {
      alternating_best(placed_append<Kind, Pad>, placed_push_back<Element, Pad>)...};
  std::vector<double> ours, theirs;
  for (auto [project, other] : placed) {
    ours.push_back(project);
    theirs.push_back(other);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  row(work, "std::vector push_back", median(ours), median(theirs), "<= 1.0x");
  std::printf("  (medians; ranges %.2f-%.2f ms and %.2f-%.2f ms)\n", *std::min_element(ours.begin(), ours.end()),
              *std::max_element(ours.begin(), ours.end()), *std::min_element(theirs.begin(), theirs.end()),
              *std::max_element(theirs.begin(), theirs.end()));
}

void placed_append_rows() {
  auto placements = std::make_integer_sequence<int, k_append_placements>();
  placed_append_row<Placed_Append::bytes, uint8_t>("10M KOF_bytes_append, 16 placements", placements);
  placed_append_row<Placed_Append::bytes_appender, uint8_t>("10M KOF_Bytes_Appender, 16 placements", placements);
  placed_append_row<Placed_Append::ints, int32_t>("10M KOF_int_array_append, 16 placements", placements);
  placed_append_row<Placed_Append::ints_appender, int32_t>("10M KOF_Int_Array_Appender, 16 placements",
                                                           placements);
}

void append_rows() {
  const int n = k_append_count;
  alternating_row("10M KOF_bytes_append", "std::vector push_back", [&] {
        KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
        for (int i = 0; i < n; ++i) KOF_bytes_append(bytes, uint8_t(i));
        g_sink += bytes->elements[n / 2];
        bytes->KOF_release();
      },
      [&] {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(i));
        g_sink += bytes[n / 2];
      },
      "<= 1.0x");
  alternating_row("10M KOF_Bytes_Appender::append", "std::vector push_back", [&] {
        KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init();
        {
          KOF_Bytes_Appender appender(bytes);
          for (int i = 0; i < n; ++i) appender.append(uint8_t(i));
        }
        g_sink += bytes->elements[n / 2];
        bytes->KOF_release();
      },
      [&] {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(i));
        g_sink += bytes[n / 2];
      },
      "<= 1.0x");
  placed_append_rows();
  alternating_row("10M KOF_int_array_append", "std::vector push_back", [&] {
        KOF_Int_Array *ints = (new KOF_Int_Array)->KOF_init();
        for (int i = 0; i < n; ++i) KOF_int_array_append(ints, i);
        g_sink += uint64_t(ints->elements[n / 2]);
        ints->KOF_release();
      },
      [&] {
        std::vector<int32_t> ints;
        for (int i = 0; i < n; ++i) ints.push_back(i);
        g_sink += uint64_t(ints[n / 2]);
      },
      "<= 1.0x");
  alternating_row("10M KOF_Int_Array_Appender::append", "std::vector push_back", [&] {
        KOF_Int_Array *ints = (new KOF_Int_Array)->KOF_init();
        {
          KOF_Int_Array_Appender appender(ints);
          for (int i = 0; i < n; ++i) appender.append(i);
        }
        g_sink += uint64_t(ints->elements[n / 2]);
        ints->KOF_release();
      },
      [&] {
        std::vector<int32_t> ints;
        for (int i = 0; i < n; ++i) ints.push_back(i);
        g_sink += uint64_t(ints[n / 2]);
      },
      "<= 1.0x");
  alternating_row("10M KOF_int_array_append_element", "std::vector push_back", [&] {
        KOF_Int_Array *ints = (new KOF_Int_Array)->KOF_init();
        for (int i = 0; i < n; ++i) ints->KOF_int_array_append_element(i);
        g_sink += uint64_t(ints->elements[n / 2]);
        ints->KOF_release();
      },
      [&] {
        std::vector<int32_t> ints;
        for (int i = 0; i < n; ++i) ints.push_back(i);
        g_sink += uint64_t(ints[n / 2]);
      },
      "<= 1.5x");
  alternating_row("10M KOF_string_append_element", "std::string push_back", [&] {
        KOF_String *text = (new KOF_String)->KOF_init();
        for (int i = 0; i < n; ++i) text->KOF_string_append_element(char('a' + i % 26));
        g_sink += uint64_t(text->characters[n / 2]);
        text->KOF_release();
      },
      [&] {
        std::string text;
        for (int i = 0; i < n; ++i) text.push_back(char('a' + i % 26));
        g_sink += uint64_t(text[n / 2]);
      },
      "<= 1.5x");
  // Runs of 10 characters, 200,000 of them into a new string, 20 times.
  static const char k_run[] = "0123456789abcdefghij";
  alternating_row("KOF_append_characters_length, runs of 10", "std::string append", [&] {
        for (int round = 0; round < 20; ++round) {
          KOF_String *text = (new KOF_String)->KOF_init();
          for (int i = 0; i < 200000; ++i) text->KOF_append_characters_length(k_run + i % 10, 10);
          g_sink += uint64_t(text->characters[text->length / 2]);
          text->KOF_release();
        }
      },
      [&] {
        for (int round = 0; round < 20; ++round) {
          std::string text;
          for (int i = 0; i < 200000; ++i) text.append(k_run + i % 10, 10);
          g_sink += uint64_t(text[text.size() / 2]);
        }
      },
      "<= 1.5x");
}

// ---- Inflation ----------------------------------------------------------------

void inflate_rows() {
  std::mt19937_64 random(5);
  std::string plain;
  while (plain.size() < 32u << 20) plain += "point " + std::to_string(random() % 100000) + "; ";
  KOF_String *source = (new KOF_String)->KOF_init();
  source->KOF_append_characters_length(plain.data(), uint32_t(plain.size()));
  KOF_String *compressed = (new KOF_String)->KOF_init();
  KOF_compress_string_to_string(source, compressed);
  const Bytef *deflated = reinterpret_cast<const Bytef *>(compressed->characters);
  // Fresh memory costs page faults that can outweigh inflation itself (on
  // virtual machines several times over), so each side is measured both
  // into new storage and into storage kept from the last run.
  row("decompress 32 MB, size known, new target", "uncompress, new buffer", best_ms([&] {
        KOF_String *target = (new KOF_String)->KOF_init();
        KOF_decompress_string_to_string_sized(compressed, 0, target, uint32_t(plain.size()));
        g_sink += target->length;
        target->KOF_release();
      }),
      best_ms([&] {
        std::unique_ptr<unsigned char[]> out(new unsigned char[plain.size()]);
        uLongf length = uLongf(plain.size());
        uncompress(out.get(), &length, deflated, compressed->length);
        g_sink += length + out[length / 2];
      }),
      "<= 1.1x");
  // Both sides' new 32 MB blocks above come from heap kept by the allocator
  // (its trim threshold is fixed above them). Giving that back first makes
  // each side map and fault in fresh pages, as a program that has not
  // inflated lately would.
  row("decompress 32 MB, size known, fresh memory", "uncompress, fresh memory", best_ms([&] {
        malloc_trim(0);
        KOF_String *target = (new KOF_String)->KOF_init();
        KOF_decompress_string_to_string_sized(compressed, 0, target, uint32_t(plain.size()));
        g_sink += target->length;
        target->KOF_release();
      }),
      best_ms([&] {
        malloc_trim(0);
        std::unique_ptr<unsigned char[]> out(new unsigned char[plain.size()]);
        uLongf length = uLongf(plain.size());
        uncompress(out.get(), &length, deflated, compressed->length);
        g_sink += length + out[length / 2];
      }),
      "<= 1.1x");
  KOF_String *kept = (new KOF_String)->KOF_init();
  std::vector<unsigned char> out(plain.size());
  row("decompress 32 MB, size known, kept target", "uncompress, kept buffer", best_ms([&] {
        kept->KOF_remove_all_elements();
        KOF_decompress_string_to_string_sized(compressed, 0, kept, uint32_t(plain.size()));
        g_sink += kept->length;
      }),
      best_ms([&] {
        uLongf length = uLongf(out.size());
        uncompress(out.data(), &length, deflated, compressed->length);
        g_sink += length;
      }),
      "<= 1.1x");
  row("decompress 32 MB, size unknown, kept target", "uncompress, kept buffer", best_ms([&] {
        kept->KOF_remove_all_elements();
        KOF_decompress_string_to_string(compressed, 0, kept);
        g_sink += kept->length;
      }),
      best_ms([&] {
        uLongf length = uLongf(out.size());
        uncompress(out.data(), &length, deflated, compressed->length);
        g_sink += length;
      }),
      "-");
  kept->KOF_release();
  source->KOF_release();
  compressed->KOF_release();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1) g_repeats = std::max(1, std::atoi(argv[1]));
  // Both sides run with glibc's allocator in the state a long-running
  // program settles into. Left to itself, glibc raises its mmap threshold
  // (up to 32 MB) and trim threshold the first time a large block is freed,
  // so rows measured before that moment would pay first-touch page faults on
  // every run (on a virtual machine one costs tens of microseconds) while
  // later rows would not. The 32 MB inflation targets then come from heap
  // the allocator keeps, on both sides; the fresh-memory row gives it back
  // first, so that both map and fault in new pages.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  KOT_start_toolkit(1, 0);
  // The bench's node class is not on the decodable list (documents' classes
  // are), so each decoded node would write a system-log line: what is timed
  // is the coder, not the system log.
  KOT_set_decodable_class_log_handler([](const char *) {});
  bool fresh_only = argc > 2 && std::strcmp(argv[2], "fresh") == 0;
  bool text_read_only = argc > 2 && std::strcmp(argv[2], "text") == 0;
  g_warm_text_only = argc > 2 && std::strcmp(argv[2], "warm") == 0;
  if (argc > 2 && std::strcmp(argv[2], "appends") == 0) {
    sort_rows();
    append_rows();
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
    return 0;
  }
  if (argc > 2 && (std::strcmp(argv[2], "full") == 0 || std::strcmp(argv[2], "fullwarm") == 0)) {
    full_tree_rows(std::strcmp(argv[2], "fullwarm") == 0);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[2], "numbers") == 0) {
    number_rows();
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
    return 0;
  }
  archive_rows(fresh_only, text_read_only);
  if (argc <= 2 || (std::strcmp(argv[2], "archive") != 0 && !fresh_only && !text_read_only && !g_warm_text_only)) {
    number_rows();
    sort_rows();
    append_rows();
    inflate_rows();
    full_tree_rows(false);
  }
  std::printf("(checksum %llu)\n", static_cast<unsigned long long>(g_sink));
  return 0;
}
