/*
 * Keeps one stack of pools as a doubly linked chain whose top is current_pool. A push links a new
 * pool above the current one, an add goes into the top pool's list, and a pop frees the top and
 * steps back to the pool below. The links hold no reference, so the destructor has to unhook the
 * neighbours itself.
 */
#include "foundation/collections/kof_object_pool.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"

namespace {

// The top of the pool stack: one value for the class, used by the thread
// that pushes and pops.
KOF_Object_Pool *current_pool = nullptr;

}  // namespace

ZQ_DEFINE_CLASS(KOF_Object_Pool, ZQ_Root, {}, {})

void KOF_Object_Pool::KOF_push_pool() {
  KOF_Object_Pool *below = current_pool;
  KOF_Object_Pool *pool = (new KOF_Object_Pool)->KOF_init_with_previous_pool(below);
  current_pool = pool;
  if (below) below->next_pool = pool;
}

void KOF_Object_Pool::KOF_pop_pool() {
  KOF_Object_Pool *top = current_pool;
  if (!top) return;
  // Read before the release, which can free top and its link with it.
  KOF_Object_Pool *below = top->previous_pool;
  top->KOF_release();
  current_pool = below;
}

void KOF_Object_Pool::KOF_add_to_current_pool(ZQ_Root *object) {
  if (current_pool) current_pool->KOF_add_object(object);
}

KOF_Object_Pool *KOF_Object_Pool::get_KOF_current_pool() { return current_pool; }

void KOF_Object_Pool::set_KOF_current_pool(KOF_Object_Pool *pool) { current_pool = pool; }

KOF_Object_Pool *KOF_Object_Pool::KOF_init() {
  ZQ_Root::KOF_init();
  previous_pool = nullptr;
  next_pool = nullptr;
  if (!pool_objects) pool_objects = (new KOF_Object_Array)->KOF_init_with_capacity(0);
  if (!autorelease_scope) autorelease_scope = new ZQ_Autorelease_Scope;
  return this;
}

KOF_Object_Pool *KOF_Object_Pool::KOF_init_with_previous_pool(KOF_Object_Pool *previous) {
  // Must run first: KOF_init clears previous_pool, so a link set earlier would be lost.
  KOF_init();
  previous_pool = previous;
  return this;
}

void KOF_Object_Pool::KOF_add_object(ZQ_Root *object) {
  if (pool_objects) pool_objects->KOF_object_array_append_element(object);
}

KOF_Object_Pool::~KOF_Object_Pool() {
  if (KOF_Object_Pool *above = next_pool) {
    next_pool = nullptr;
    // With A, B and C pushed in that order, freeing A releases B, which releases C, so the stack
    // unwinds from the top.
    above->KOF_release();
    current_pool = previous_pool;
  }
  if (previous_pool) previous_pool->next_pool = nullptr;
  ZQ_RELEASE(pool_objects);
  delete autorelease_scope;
  autorelease_scope = nullptr;
}

extern "C" void KOF_object_pool_class_setup(int32_t) {}
