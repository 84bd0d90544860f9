// Message sends: "[receiver name]" and "[receiver part: argument ...]".
// Finishing finds the receiver (an object-valued expression or a class
// named in the script), assembles the selector name and the argument
// nodes and looks the prototype up in the context's method type database;
// execution evaluates the receiver and the arguments into registers and
// sends the operation through the receiver's selector table and its typed
// thunk, after checking that the receiver answers it and that the
// argument and result types fit the thunk's type string.
#pragma once

#include "script/parser/kos_expression.h"

struct ZQ_Method_Entry;
union RTK_Register_Value;
class RTK_Type_Method;
struct KOM_Accessor_Translation;

// The seven script method names sent as the public classes' context
// operations when the script runs for a host object.
enum KOS_Script_Method : int32_t {
  KOS_SCRIPT_METHOD_NONE = -1,
  KOS_SCRIPT_METHOD_APPEND = 0,
  KOS_SCRIPT_METHOD_INIT = 1,
  KOS_SCRIPT_METHOD_INSERT = 2,
  KOS_SCRIPT_METHOD_REGISTER_WITH_NAME = 3,
  KOS_SCRIPT_METHOD_REGISTER_WIDGET_WITH_NAME = 4,
  KOS_SCRIPT_METHOD_STORED = 5,
  KOS_SCRIPT_METHOD_USER_FACILITIES = 6,
  KOS_SCRIPT_METHOD_COUNT = 7,
  KOS_SCRIPT_METHOD_UNDECIDED = 101,
};

constexpr uint32_t KOS_SCRIPT_CLASS_COUNT = 52;
constexpr uint32_t KOS_METHOD_CALL_MAXIMUM_PARTS = 24;
// The first arguments of a send that may be read without running their node.
constexpr uint32_t KOS_SEND_ARGUMENTS_READ_IN_PLACE = 4;

class KOS_Method_Call : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Method_Call)

  KOS_Node *KOS_receiver_node = nullptr;         // in the subnodes
  ZQ_Class *KOS_receiver_class = nullptr;
  KOF_Object_Array *KOS_argument_nodes = nullptr;  // owned, not retaining
  KOF_Object_Array *KOS_selector_parts = nullptr;  // owned, not retaining; nil for an absent part
  KOF_String *KOS_selector_name = nullptr;         // owned
  RTK_Type_Method *KOS_method_prototype = nullptr; // in the context's method type database
  int32_t KOS_special_index = KOS_SCRIPT_METHOD_UNDECIDED;
  ZQ_Selector KOS_selector = nullptr;              // stored at the first resolution
  uint8_t KOS_receiver_is_class = 0;

  KOS_Method_Call *KOS_init_with_context(KOM_Context_State *context) override;
  // Marks the colons inside the brackets as method-part separators, so
  // that they are never read as the conditional's ":".
  void KOS_mark_separators();
  // Receiver, selector, arguments and prototype; reports what is missing.
  // Answers YES, or the context's continue flag when no send can be made.
  uint8_t KOS_finish_node() override;
  uint8_t KOS_resolve_type() override;
  // Checks the receiver (unless it names a class) and the arguments; the
  // selector parts are names of the operation, never variables.
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The plain form "[receiver part: argument ...]", or, for a send the
  // context knows as a synthesised accessor, "r->x", "r->x = v" or
  // "function(r,v)".
  void KOS_write_implementation_text(KOF_String *output) override;

  KOS_Node *get_KOS_receiver_node() const { return KOS_receiver_node; }
  ZQ_Class *get_KOS_receiver_class() const { return KOS_receiver_class; }
  KOF_Object_Array *get_KOS_argument_nodes() const { return KOS_argument_nodes; }
  KOF_Object_Array *get_KOS_selector_parts() const { return KOS_selector_parts; }
  KOF_String *get_KOS_selector_name() const { return KOS_selector_name; }
  RTK_Type_Method *get_KOS_method_prototype() const { return KOS_method_prototype; }
  int32_t get_KOS_special_index() const { return KOS_special_index; }
  uint8_t get_KOS_receiver_is_class() const { return KOS_receiver_is_class; }

  // The class a script class name stands for ("Graph" for
  // ZQPUBLIC_Graph), looked up when asked: nil for a name outside the
  // table and for a class not loaded yet. *listed tells whether the name
  // is in the table.
  static ZQ_Class *KOS_script_class_named(const char *characters, uint32_t length, uint8_t *listed);
  // The index of a whole selector name among the script method names; -1.
  static int32_t KOS_script_method_index(const char *characters, uint32_t length);

 protected:
  ~KOS_Method_Call() override;

 private:
  const ZQ_Method_Entry *cached_entry_ = nullptr;  // the entry for cached_class_
  const ZQ_Class *cached_class_ = nullptr;
  bool cached_for_class_side_ = false;
  // The protection lists' generation at which cached_class_ (on the cached
  // side) was found to let protected scripts send this selector; 0: not
  // asked since the cached class last changed.
  uint64_t cached_allowed_generation_ = 0;
  // What every send through the cached entry does alike, decided once per
  // entry and prototype result: the result's code, width and agreement with
  // the entry's result letter, whether the send is a class-side creation,
  // whether the argument count fits, and the register code each argument
  // must have.
  struct Send_Plan {
    const void *entry = nullptr;   // the entry it was decided for (nil: none)
    const void *result_type = nullptr;  // the prototype's first component then
    uint32_t result_code = 0;
    uint8_t result_width = 0;   // bytes the entry writes (0: no result, 16: the whole payload)
    uint8_t result_fits = 0;
    uint8_t creation = 0;
    uint8_t count_fits = 0;  // the entry takes as many arguments as the send gives
    uint8_t argument_codes[KOS_METHOD_CALL_MAXIMUM_PARTS] = {};  // 0xFF: no script value fits
  };
  Send_Plan plan_;
  // A send whose every check has passed for one receiver class, side and
  // prototype result: the next send to that class checks only those, the
  // protection lists' generation (while protected) and the budget, then
  // evaluates its arguments and calls the entry. Nil entry: not decided
  // (any change of the cache, the plan or the node's parts clears it).
  struct Ready_Send {
    const ZQ_Class *class_receiver = nullptr;  // the class sent to itself (nil: an instance's send)
    const ZQ_Class *instance_class = nullptr;  // the class of the instance sent to (nil: a class-side send)
    // That instance's C++ type (the first word of a polymorphic object,
    // its virtual table): every object of the type answers that class.
    const void *instance_type = nullptr;
    const ZQ_Method_Entry *entry = nullptr;
    const void *result_type = nullptr;
    // The prototype's component list (nil: no prototype). A type keeps its
    // list for its life, so a send reads the first component from here
    // rather than through the prototype.
    const KOF_Object_Array *result_list = nullptr;
    uint64_t allowed_generation = 0;  // the protection lists' generation it was allowed at (0: never asked)
    // The result's code and width and the argument count, each in a field
    // of its own, so that a send compares them where they stand.
    uint32_t result_code = 0;
    uint32_t result_width = 0;  // bytes the entry writes (0: no result, 16: the whole payload)
    uint32_t count = 0;
    // The class sent to when the send is to a class and without arguments
    // (nil otherwise): the one word a send holding this one as its receiver
    // or first argument tests before running it in place.
    const ZQ_Class *in_place_class = nullptr;
    // How the receiver and the first arguments are read: a plain variable
    // from its slot, a constant from its node's value, any other node run
    // (`Read_Way`); each with the node it was decided for, which it must
    // still be.
    uint8_t receiver_way = 0;
    uint8_t argument_ways[KOS_SEND_ARGUMENTS_READ_IN_PLACE] = {};
    const KOS_Node *argument_nodes[KOS_SEND_ARGUMENTS_READ_IN_PLACE] = {};
  };
  Ready_Send ready_;
  // How an operand is read without running its node.
  enum Read_Way : uint8_t {
    READ_BY_NODE,
    READ_VARIABLE,
    READ_STRING,
    READ_CHARACTER,
    READ_INT,
    READ_UNSIGNED,
    READ_LONG,
    READ_UNSIGNED_LONG,
    READ_DOUBLE,
  };
  static uint8_t read_way_of(const KOS_Node *node);
  // The operand's value and code read the way decided; NO: run the node.
  __attribute__((always_inline)) static inline bool read_in_place(const KOS_Node *node, uint8_t way, uint32_t *code,
                                                                  uint64_t *word);
  // The receiver node and the first argument node when each is a send of
  // this very class (as finishing found them; nil otherwise): while such a
  // send is decided, to a class and without arguments, it runs in place.
  KOS_Method_Call *receiver_send_ = nullptr, *first_argument_send_ = nullptr;
  // Evaluates an operand node (send: the node when it is one of the two
  // above). Such a send, run in place and answering a word of the code
  // asked for, writes it into *word and leaves the register alone.
  enum Operand_Way : uint8_t { OPERAND_FAILED, OPERAND_IN_REGISTER, OPERAND_IN_WORD };
  __attribute__((always_inline)) inline uint8_t evaluate_operand(KOS_Node *node, KOS_Method_Call *const &held,
                                                                  XBI_Context *thread, uint32_t code,
                                                                  RTK_Register_Value *word);
  // This send, decided, to a class and without arguments, from its budget on.
  __attribute__((always_inline)) inline uint8_t class_send_in_place(XBI_Context *thread);
  // The checks of parts and budget, then the whole send.
  __attribute__((noinline)) uint8_t send_unready(XBI_Context *thread);
  // The whole send, from the script method name on (nothing decided yet).
  __attribute__((noinline)) uint8_t send_undecided(XBI_Context *thread);
  // The send once its receiver is known (object nil: the class itself).
  __attribute__((noinline)) uint8_t send_to_receiver(XBI_Context *thread, ZQ_Root *object,
                                                     const ZQ_Class *receiver_class);
  // Evaluates the arguments into copies (converted to the entry's letters
  // where they differ) and calls the decided entry, writing its result.
  __attribute__((always_inline)) inline uint8_t call_entry(XBI_Context *thread, ZQ_Root *target);
  __attribute__((noinline)) bool convert_argument(const RTK_Register *r, char letter, RTK_Register_Value *copy);
  // The first component of the prototype as it now stands (nil: none).
  const void *prototype_result_component() const;
  // Whether the prototype's first component is still the decided one.
  __attribute__((always_inline)) inline bool result_as_decided() const;
  void decide_send_plan(const ZQ_Method_Entry *entry, const void *result_component, bool class_side, uint32_t count);
  uint8_t scan_selector(uint32_t first, uint32_t end);
  // The parts of a send its every run does not need: deciding the script
  // method name, asking the receiver's class for its entry (reports and
  // answers nil when it has none), asking the protection lists, and the
  // script method names' arguments.
  __attribute__((noinline)) void decide_script_method();
  __attribute__((noinline)) const ZQ_Method_Entry *look_up_entry(XBI_Context *thread, const ZQ_Class *receiver_class,
                                                                 bool class_side);
  __attribute__((noinline)) bool protected_send_allowed(XBI_Context *thread, const ZQ_Class *receiver_class,
                                                        bool class_side);
  __attribute__((noinline)) bool script_method_arguments(XBI_Context *thread, const char *types,
                                                         RTK_Register_Value *copies, void **arguments);
  uint8_t fail_send(XBI_Context *thread, const char *message, uint32_t severity);
  uint8_t refuse_protected_send(XBI_Context *thread, const ZQ_Class *receiver_class);
  void write_accessor(const KOM_Accessor_Translation &accessor, KOF_String *output);
};

extern "C" {
// The sends decided so far whose receiver or one of whose first arguments
// is read where it stands (a plain variable, a constant) rather than run
// as a node; the tests check which sends do.
extern uint64_t KOS_sends_reading_in_place;
void KOS_method_call_class_setup(uint32_t mode);
// The class of a full class name: the script class table's class when
// the name is one of its classes and that class is loaded, else the
// runtime's look-up by name; nil for an unknown name.
ZQ_Class *KOS_cached_class_named(KOF_String *name);
}
