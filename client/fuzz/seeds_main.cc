// client_fuzz_seeds <root>: writes the seed inputs of the workbench's fuzz
// targets into <root>/<fuzz target>.

#include <iterator>

#include "client/fuzz/seeds.h"
#include "platform/fuzz_seeds.h"

int main(int argc, char** argv) {
  using namespace client_seeds;
  static const fuzz_seeds::SeedSet kSets[] = {
      {"fuzz_page_scanner", WritePageScannerInputs},
      {"fuzz_page_encodings", WritePageEncodings},
      {"fuzz_work_file", WriteWorkFiles},
      {"fuzz_tran_doc", WriteTranDocs},
      {"fuzz_frame_links", WriteFrameLinkPages},
      {"fuzz_news_reply", WriteNewsReplies},
  };
  return fuzz_seeds::Main(argc, argv, kSets, std::size(kSets));
}
