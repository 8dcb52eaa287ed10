// The units of a printed document taken from its text store: a sentence's
// two sides for the two-side form, a paragraph line of one side (as the text
// output writes it, with no page markup) for the one-side forms.

#ifndef VELL_CLIENT_APP_PRINT_STORE_PRINT_SOURCE_H_
#define VELL_CLIENT_APP_PRINT_STORE_PRINT_SOURCE_H_

#include "client/app/print/print_layout.h"

class TextStore;

class StorePrintSource : public print_layout::PrintSource {
 public:
  // |documentKind| is the kind of the file the document came from (FileKind).
  StorePrintSource(TextStore& store, int documentKind)
      : store_(store), document_kind_(documentKind) {}

  bool Fetch(int mode, uint32_t first, uint32_t last,
             print_layout::PrintUnit* unit) override;

 private:
  TextStore& store_;
  int document_kind_;
};

#endif  // VELL_CLIENT_APP_PRINT_STORE_PRINT_SOURCE_H_
