/*
 * Collects from the node table what the Korean particle routines need and passes it on to them.
 * DescribeNode packs a node's category and role, its parent's text, role class and category, the
 * English it was raised from and its word's main text into one ParticleNode, which the prefix and
 * node particle wrappers hand over. CombineNodeParticles gathers a word's child texts, its own
 * particle and whether its phrase's coordinating mark carries kCoordinatedMark, then calls
 * CombineParticles.
 */
#include "engine/transfer/node_particles.h"

#include <cstdio>

#include "engine/korean/particles.h"
#include "engine/transfer/tree_table.h"
#include "engine/transfer/tree_walk.h"

namespace {

constexpr int16_t kFormOwnParticle = 0x0200;
constexpr int16_t kFormPrefixParticle = 0x0400;
constexpr int16_t kFormNodeParticle = 0x0800;
constexpr uint32_t kCoordinatedMark = 0x10;

// Treats an empty text like null, so a word whose mainText is "" gives CombineParticles no own
// particle.
const char* TextOrNull(const char* text) {
  return text != nullptr && text[0] != '\0' ? text : nullptr;
}

ParticleNode DescribeNode(int16_t n, int16_t w) {
  ParticleNode d{};
  d.cat = static_cast<char>(CatOf(n));
  d.role = static_cast<char>(RoleOf(n));
  int16_t parent = ParentOf(n);
  // The parent's Korean is given only when the parent has a word; otherwise the describer gets
  // null.
  d.parent_text = WordOf(parent) >= 0 ? NodeKorean(parent) : nullptr;
  d.parent_role_class = static_cast<char>(RoleClassOf(parent));
  d.parent_cat = static_cast<char>(CatOf(parent));
  int16_t raised = IsNode(n) ? Node(n).raisedFrom : kNoNode;
  d.raised_english = WordOf(raised) >= 0 ? NodeEnglish(raised) : nullptr;
  d.main_text = w >= 0 ? Tree().outputWords[w].mainText : nullptr;
  return d;
}

// The coordinating mark of a node's phrase: the first '&', '+' or ',' child of
// its parent (of the parent's parent for a preposition raised under a noun).
int16_t CoordinatingMark(int16_t n) {
  int16_t parent = ParentOf(n);
  if (IsNode(parent) && Node(parent).raisedFrom == n) parent = ParentOf(parent);
  for (int16_t c = FirstChildOf(parent); IsNode(c); c = NextOf(c)) {
    if (IsOneOf(CatOf(c), "&+,")) return c;
  }
  return kNoNode;
}

}  // namespace

void ChooseNodeParticleForm(int16_t n, const char* word_text, char* text, size_t size) {
  int final_class = ::ChooseParticleByFinal(
      word_text != nullptr ? word_text : NodeKorean(n), text, size);
  // The particle in |text| is rewritten in every case; only a real node records the final class.
  if (IsNode(n)) Node(n).entryKind = static_cast<uint8_t>(final_class);
}

int NodePrefixParticleText(int16_t n, char* buffer, size_t size) {
  return ::NodePrefixParticle(DescribeNode(n, WordOf(n)), buffer, size);
}

int NodeParticleText(int16_t n, int16_t w, char* buffer, size_t size) {
  return ::NodeParticle(DescribeNode(n, w), buffer, size);
}

int CombineNodeParticles(int16_t n, int16_t w, char* buffer, size_t size, int form) {
  // An out-of-range word index leaves |buffer| untouched and returns |form| as given.
  if (w < 0 || w >= Tree().wordCount) return form;
  const OutputWord& word = Tree().outputWords[w];
  const char* children[kMaxTreeNodes];
  int count = 0;
  // Only a word with conjClass 0 gathers its children's alternative texts; a conjugated word
  // passes zero children.
  if (word.conjClass == 0) {
    // The count stops at kMaxTreeNodes so |children| cannot overflow, and children without a word
    // are skipped.
    for (int16_t c = FirstChildOf(n); IsNode(c) && count < kMaxTreeNodes; c = NextOf(c)) {
      int16_t cw = WordOf(c);
      if (cw >= 0) children[count++] = Tree().outputWords[cw].altText;
    }
  }
  char own[kParticleBufferSize] = "";
  const char* own_particle = nullptr;
  if (word.mainText != nullptr ||
      (word.form & (kFormOwnParticle | kFormPrefixParticle)) != 0) {
    // The node-particle bit takes precedence: with form 0x0A00 (the node and own bits together)
    // NodeParticleText is used, not the prefix text.
    if ((word.form & kFormNodeParticle) != 0) {
      NodeParticleText(n, w, own, sizeof own);
      own_particle = own;
    } else if ((word.form & (kFormOwnParticle | kFormPrefixParticle)) != 0) {
      NodePrefixParticleText(n, own, sizeof own);
      own_particle = own;
    } else {
      // Reached only with neither form bit set, so mainText is non-null here.
      own_particle = word.mainText;
    }
  }
  int16_t mark = CoordinatingMark(n);
  ParticleSources sources{};
  sources.word_text = word.text != nullptr ? word.text : "";
  sources.conj_class = word.conjClass;
  sources.features = word.features;
  sources.child_texts = children;
  sources.child_count = count;
  sources.own_particle = TextOrNull(own_particle);
  sources.coordinated = HasNodeBits(mark, kCoordinatedMark);
  return ::CombineParticles(sources, buffer, size, form);
}
