// Typed programs: int and double work (and calls of the built-in math
// functions of such values) compiled once into a flat list of
// machine-number instructions, so that a run does not walk the node tree.
//
// A program may also call the script's own functions of int and double
// values (the cells it still needs are kept aside around
// each call, which may run the same program again); it then holds nothing that could send
// it back to the general evaluation after a call.
//
// An operation of two constants (not an int division without a result,
// nor a math call, which charges a step) becomes a constant of the
// program when it is built.
//
// A program is built from nodes whose typed evaluation is already decided
// (typed operations and assignments, see KOS_Binary_Operation::typed_code)
// and from for and if forms whose parts consist only of such work. A
// loop's program may also hold statements that are sends (each run as
// one instruction, as its statement would run it, see OP_SEND) and "="
// of a plain char variable from int work. It keeps what it decided from the tree (list lengths, the nodes at
// their places, the operations' flags) as guards; each run first checks
// them and binds every variable it reads or writes to its storage slot
// (once per run of the script context's tree, see XBI_run_serial), and
// runs only when all hold (a failed guard means the tree changed: its owner
// builds it again). Nothing it runs can change a type, a frame or the tree,
// so the checks hold for the whole run. Programs patch their instructions
// at each run: like the tree's other run decisions, one tree is run by one
// thread at a time.
//
// Where an instruction has no result (an integer division by zero or of
// the most negative value by -1) the part it belongs to (a header part, a
// statement of the body and the statements after it) runs the general way,
// which computes and reports exactly as before: a part stores only at its
// last instruction, so running it again from the start is the same run.
#pragma once

#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_operation.h"

#include <cstdint>
#include <cstring>
#include <vector>

class KOS_Node;
class KOS_Node_Protocol;
class KOS_Binary_Operation;
class KOS_Assignment_Operation;
class KOS_For_Form;
class KOS_If_Form;
class KOS_Function_Body_Form;
class KOS_Function_Call;
class KOS_Block;
class KOS_Statement;
class KOS_Common_Identifier;
class KOF_Object_Array;
class XBI_Context;
class KOS_Typed_Program_Builder;

class KOS_Typed_Program {
 public:
  // A program for one typed operation or assignment evaluated on its own
  // (its value goes to the current register); nil when it has none.
  static KOS_Typed_Program *for_operation(KOS_Binary_Operation *operation);
  // A program for a whole for form; nil when any part is not typed work.
  static KOS_Typed_Program *for_loop(KOS_For_Form *form);
  // A program for an if form run on its own (outside a typed loop); it
  // leaves in the register what the general run leaves there (the last
  // statement's value, or the condition's where no statement ran).
  static KOS_Typed_Program *for_if(KOS_If_Form *form);
  // A program for a function's whole body, its parameters int or double
  // values, which it stores from the call's values (of the parameters'
  // types, one each, given to run_kept or run_bound). A return hands its
  // value back as the return statement does (XBI_returning). `frames`
  // (the body's scopes' storage) tells the function's own variables from
  // the others.
  static KOS_Typed_Program *for_body(KOS_Function_Body_Form *form, const KOF_Object_Array *frames);

  enum Outcome : int { RAN_FAILED = 0, RAN = 1, NOT_RUN = 2 };
  // Runs when its guards hold and its variables can be read in place:
  // RAN or RAN_FAILED as the general evaluation answers; NOT_RUN when the
  // general evaluation must run instead (nothing was changed then).
  Outcome run(XBI_Context *thread);

  // Checked in this run of the context's tree (see XBI_run_serial) and
  // free to run now: run_bound may run it without its checks.
  bool ready_in(const XBI_Context *thread) const {
    return (!has_checks_ || (thread->XBI_run_serial != 0 && thread->XBI_run_serial == bound_run_)) &&
           !(has_calls_ && has_divisions_ && thread->XBI_budgeted);
  }
  Outcome run_bound(XBI_Context *thread, const RTK_Register *entry_values) {
    // A function body's parameters take the call's values.
    for (const Entry *entry = entries_.data(), *end = entry + entries_.size(); entry != end; ++entry, ++entry_values) {
      if (entry->whole)
        std::memcpy(entry->slot, &entry_values->RTK_register_value.RTK_int, 4);
      else
        std::memcpy(entry->slot, &entry_values->RTK_register_value.RTK_double, 8);
    }
    return run_code(thread);
  }
  // A function body's program, ready: the only storage of the function's
  // scopes it (and the general run of any of its parts) can change is its
  // own variables' slots, which a recursive call keeps aside here (at
  // most k_own_bytes bytes; NO when they do not fit) and puts back.
  static constexpr uint32_t k_own_bytes = 64;
  bool own_fits() const { return own_bytes_ <= k_own_bytes; }
  // (One piece, a recursion's usual int, without the loop.)
  bool save_own(uint8_t *to) const {
    if (!own_fits()) return false;
    if (own_pieces_ == 1) [[likely]]
      std::memcpy(to, own_slots_[0], 4);
    else
      for (uint32_t i = 0; i < own_pieces_; ++i) std::memcpy(to + 4 * i, own_slots_[i], 4);
    return true;
  }
  void restore_own(const uint8_t *from) const {
    if (own_pieces_ == 1) [[likely]]
      std::memcpy(own_slots_[0], from, 4);
    else
      for (uint32_t i = 0; i < own_pieces_; ++i) std::memcpy(own_slots_[i], from + 4 * i, 4);
  }
  // A function body's program (nil or not) when it is ready to run now.
  static KOS_Typed_Program *ready_body(KOS_Typed_Program *program, const XBI_Context *thread) {
    return KOS_fast_evaluation && program && program->ready_in(thread) && program->own_fits() ? program : nullptr;
  }
  bool calls_script_functions() const { return has_script_calls_; }

  // Runs an owner's kept program: built at the first run, and built again
  // (once per change) when the tree it was taken from changed; NOT_RUN
  // when there is none or it does not apply.
  // `entry_values`: a function body's call values (see for_body).
  template <class Build>
  static Outcome run_kept(KOS_Typed_Program *&program, uint8_t &built, XBI_Context *thread, Build build,
                          const RTK_Register *entry_values = nullptr) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!built) {
        built = 1;
        program = build();
      }
      if (!program) return NOT_RUN;
      program->entry_values_ = entry_values;
      const Outcome outcome = program->run(thread);
      if (outcome != NOT_RUN || !program->stale_) return outcome;
      delete program;
      program = nullptr;
      built = 0;
    }
    return NOT_RUN;
  }


 private:
  friend class KOS_Typed_Program_Builder;
  // UNIT_REST: the statements after a send of the body (none when the
  // body is the send's statement alone), run the general way when the send
  // answered but left an error, as the body's general run goes on.
  enum Unit_Kind : uint8_t { UNIT_OWN, UNIT_SIMPLE, UNIT_CONDITION, UNIT_BODY, UNIT_REST };
  struct Unit {
    Unit_Kind kind = UNIT_OWN;
    KOS_Node_Protocol *node = nullptr;    // run the general way (a body: its statement or block)
    KOF_Object_Array *statements = nullptr;  // a block body: its statements from `first` to `end`
    uint32_t first = 0, end = 0;
    uint32_t resume = 0;        // where the program goes on after the part
    uint32_t false_target = 0;  // a condition's exit
  };
  struct Instruction {
    uint8_t op = 0;
    uint16_t unit = 0;  // a script call's: its entry in kept_ranges_ (such a program never falls back)
    uint32_t target = 0;
    uint32_t resume = 0;  // a loop's fused step: where the turn goes on when its test holds
    void *a = nullptr, *b = nullptr, *dst = nullptr;
    void *function = nullptr;  // a math call's function; a script call's call node
    void *c = nullptr, *d = nullptr, *e = nullptr;  // a fused instruction's further operands
  };
  struct List_Guard {
    const KOF_Object_Array *list;
    uint32_t length, index;  // index UINT32_MAX: the length alone
    const void *element;
  };
  struct Word_Guard {
    const void *const *field;
    const void *value;
  };
  struct Statement_Guard {
    KOS_Statement *statement;
    KOS_Node_Protocol *target;
  };
  struct Block_Guard {
    KOS_Block *block;
    uint32_t first, end;
  };
  struct Variable {
    KOS_Common_Identifier *node;
    uint8_t code;  // RTK_R_INT or RTK_R_DOUBLE
  };
  struct Patch {
    uint32_t instruction;
    uint8_t operand;  // 0 a, 1 b, 2 dst, 3 c, 4 d, 5 e
    uint32_t variable;
  };
  // The operand field of an instruction by its number in a Patch.
  static void *&operand_field(Instruction &instruction, uint8_t operand) {
    switch (operand) {
      case 0: return instruction.a;
      case 1: return instruction.b;
      case 3: return instruction.c;
      case 4: return instruction.d;
      case 5: return instruction.e;
      default: return instruction.dst;
    }
  }
  union Cell {
    int32_t i;
    double d;
  };

  std::vector<Instruction> code_;
  std::vector<Unit> units_;
  std::vector<Cell> cells_;
  std::vector<List_Guard> list_guards_;
  std::vector<Word_Guard> word_guards_;
  std::vector<const uint8_t *> zero_flag_guards_;  // flags that must still be 0
  std::vector<Statement_Guard> statement_guards_;
  std::vector<Block_Guard> block_guards_;
  std::vector<Variable> variables_;
  std::vector<Patch> patches_;
  std::vector<void *> slots_;  // the variables' slots, bound at each run
  std::vector<uint32_t> parameters_;  // a function body's: its parameters' variables, in order
  struct Entry {
    void *slot;
    bool whole;  // an int, else a double
  };
  std::vector<Entry> entries_;  // the parameters' slots, bound with the others
  const KOF_Object_Array *own_frames_ = nullptr;  // a function body's: its scopes' storage
  // The slots of the variables in own_frames_, bound with the others (when
  // they fit k_own_bytes), as 4-byte pieces: the ints, then each double's
  // two halves.
  uint8_t *own_slots_[k_own_bytes / 4] = {};
  uint32_t own_pieces_ = 0;
  uint32_t own_bytes_ = 0;
  const RTK_Register *entry_values_ = nullptr;  // the call's values, read at the start of a run
  // Per script call, the cells written before it and read after it: kept
  // aside around the call, which may run this program again.
  struct Kept_Range {
    uint32_t first, count;  // in kept_cells_
  };
  std::vector<Kept_Range> kept_ranges_;
  std::vector<uint32_t> kept_cells_;
  std::vector<uint8_t> kept_codes_;  // each kept cell's code (RTK_R_INT or RTK_R_DOUBLE)
  // The cells of kept_cells_ by address, each read and written at its own
  // width (an int's 4 bytes, just stored, are read back as they were
  // stored): see OP_CALL_SCRIPT.
  struct Kept_Cell {
    Cell *cell;
    bool whole;
  };
  std::vector<Kept_Cell> kept_addresses_;
  static void keep_cell(const Kept_Cell &kept, Cell *to) {
    if (kept.whole)
      std::memcpy(to, kept.cell, 4);
    else
      std::memcpy(to, kept.cell, 8);
  }
  static void put_back_cell(const Kept_Cell &kept, const Cell &from) {
    if (kept.whole)
      std::memcpy(kept.cell, &from, 4);
    else
      std::memcpy(kept.cell, &from, 8);
  }
  bool has_checks_ = false;    // any guard or variable: bind() runs first
  bool has_calls_ = false;     // math or script calls (each charges a step)
  bool has_script_calls_ = false;  // calls of the script's own functions (see OP_CALL_SCRIPT)
  bool has_divisions_ = false;  // int divisions or remainders that may lack a result (a part may run again the general way)
  // Sends run as instructions (OP_SEND): the program runs only within a
  // run of the context's tree (XBI_run_serial), and after a send that made
  // a nested run (its number then differs) the guards and slots are
  // checked again.
  bool has_sends_ = false;
  bool stale_ = false;         // a guard failed: the tree changed since the program was built
  bool notes_ = false;         // an if form's program: notes each value the register would hold
  RTK_Register last_{};        // the value noted last
  uint64_t bound_run_ = 0;     // the run (XBI_run_serial) the guards and slots were last checked in
  // A function body's: the run in which another program's call may run it
  // straight away (bound in that run, its own variables fit the space kept
  // for them, nothing of it may run again the general way), so that such a
  // call asks one question; k_no_run otherwise.
  static constexpr uint64_t k_no_run = ~uint64_t(0);
  uint64_t call_run_ = k_no_run;
  uint32_t entry_codes_ = 0;   // its parameters' count and codes, as a call's instruction gives them
  void note_bound_run(uint64_t run);

  bool bind();
  bool guards_hold() const;
  bool node_guards_hold() const;
  bool bind_slots();  // the variables' slots (guards_hold first)
  bool has_node_guards_ = false;  // statement or block guards
  bool callable_ = false;  // a function body's program that calls may run straight away (see call_run_)
  bool call_script(const Instruction *in, XBI_Context *thread);
  bool bind_after_nested_run(XBI_Context *thread);
  bool call_generally(const Instruction *in, XBI_Context *thread);
  static uint8_t run_ready_body(KOS_Function_Body_Form *definition, KOS_Typed_Program *program,
                                KOS_Function_Call *call, const RTK_Register *values, XBI_Context *thread);
  // The instructions from the first, the variables bound (see run_bound).
  Outcome run_code(XBI_Context *thread);
  Outcome fall_back(XBI_Context *thread, uint32_t unit, uint32_t *pc);
};
