/*
 * Defines the process-wide recognizer option word, starting at kRecognizerStartOptions.
 */
#include "lexicon/lookup/recognizer_options.h"

int16_t RecognizerOptions = kRecognizerStartOptions;
