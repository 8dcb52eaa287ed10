// The particles of the nodes of a handed-over tree.
//
// Korean marks a noun's role with a particle after it; many particles have a
// form after a vowel and one after a consonant, and a case particle combines
// with auxiliary particles (도, 만, 조차 ...).  The text-level work (the pair
// table, the competition and combination tables) is engine/korean's; this file
// finds, in the node table, what takes part: the node's own word, its
// children's auxiliary texts, the coordinating mark of its phrase, and the
// short texts some node kinds put before or after their word.
//
// Buffers are NUL-terminated CP949 of kParticleBufferSize bytes.

#ifndef VELL_ENGINE_TRANSFER_NODE_PARTICLES_H_
#define VELL_ENGINE_TRANSFER_NODE_PARTICLES_H_

#include <cstddef>
#include <cstdint>

inline constexpr size_t kParticleBufferSize = 2048;

// Rewrites the particle at the start of |text| into the form that fits the
// last syllable of |word_text|, the text node |n|'s word was spoken as (its
// dictionary text when null), and stores that syllable's final class in the
// node's entryKind.
void ChooseNodeParticleForm(int16_t n, const char* word_text, char* text, size_t size);

// Combines the case particle in |buffer| with the auxiliary particles found
// for node |n| (word |w|); the verb form to start the word from: |form|, or 0
// when the combination put text at the very start.
int CombineNodeParticles(int16_t n, int16_t w, char* buffer, size_t size, int form);

// The texts of nodes whose category is 'T' or 'A' or whose role is 'S'; each
// appends to |buffer| and gives the particle class of the text (0 none).
int NodePrefixParticleText(int16_t n, char* buffer, size_t size);
int NodeParticleText(int16_t n, int16_t w, char* buffer, size_t size);

#endif  // VELL_ENGINE_TRANSFER_NODE_PARTICLES_H_
