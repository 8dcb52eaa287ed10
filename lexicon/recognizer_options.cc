/*
 * Holds the recognizer's global option bits, starting from kRecognizerStartOptions.
 */
#include "lexicon/recognizer_options.h"

int16_t RecognizerOptions = kRecognizerStartOptions;
