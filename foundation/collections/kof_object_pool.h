// The object pool: a stack of scopes that keep objects alive until the
// scope is popped. Each pool holds an object list that retains what is added
// to it and an autorelease scope opened when the pool is made; freeing the
// pool releases both (and first frees the pools pushed above it). Pools are
// pushed and popped in strict nesting order on the thread that owns them.
#pragma once

#include "foundation/core/zq_root.h"

class ZQ_Autorelease_Scope;

class KOF_Object_Pool : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_Object_Pool)

  KOF_Object_Pool *previous_pool = nullptr;  // below this one; not retained
  KOF_Object_Pool *next_pool = nullptr;      // pushed on top of this one; not retained
  KOF_Object_Array *pool_objects = nullptr;  // owned; retains what is added
  ZQ_Autorelease_Scope *autorelease_scope = nullptr;  // owned; closed when freed

  // A new pool above the current one becomes current.
  static void KOF_push_pool();
  // Frees the current pool (and any above it); its previous pool becomes
  // current. Nothing when there is no current pool.
  static void KOF_pop_pool();
  // Adds the object to the current pool; nothing when there is none.
  static void KOF_add_to_current_pool(ZQ_Root *object);
  static KOF_Object_Pool *get_KOF_current_pool();
  static void set_KOF_current_pool(KOF_Object_Pool *pool);

  // Opens the autorelease scope; does not touch the current pool.
  KOF_Object_Pool *KOF_init() override;
  KOF_Object_Pool *KOF_init_with_previous_pool(KOF_Object_Pool *previous);
  void KOF_add_object(ZQ_Root *object);

  KOF_Object_Pool *get_KOF_previous_pool() const { return previous_pool; }
  void set_KOF_previous_pool(KOF_Object_Pool *pool) { previous_pool = pool; }
  KOF_Object_Pool *get_KOF_next_pool() const { return next_pool; }
  void set_KOF_next_pool(KOF_Object_Pool *pool) { next_pool = pool; }
  KOF_Object_Array *get_KOF_pool_objects() const { return pool_objects; }
  void set_KOF_pool_objects(KOF_Object_Array *objects) { pool_objects = objects; }

 protected:
  ~KOF_Object_Pool() override;
};

extern "C" void KOF_object_pool_class_setup(int32_t mode);
