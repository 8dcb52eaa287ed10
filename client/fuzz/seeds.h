// The seed sets of the workbench's fuzz targets, which client_fuzz_seeds
// writes (client/fuzz/seeds_main.cc); each writes its target's seeds into the
// folder it is given (see platform/fuzz_seeds.h).

#ifndef VELL_CLIENT_FUZZ_SEEDS_H_
#define VELL_CLIENT_FUZZ_SEEDS_H_

#include <filesystem>

namespace client_seeds {

bool WritePageScannerInputs(const std::filesystem::path& folder);  // fuzz_page_scanner
bool WritePageEncodings(const std::filesystem::path& folder);      // fuzz_page_encodings
bool WriteWorkFiles(const std::filesystem::path& folder);          // fuzz_work_file
bool WriteTranDocs(const std::filesystem::path& folder);           // fuzz_tran_doc
bool WriteFrameLinkPages(const std::filesystem::path& folder);     // fuzz_frame_links
bool WriteNewsReplies(const std::filesystem::path& folder);        // fuzz_news_reply

}  // namespace client_seeds

#endif  // VELL_CLIENT_FUZZ_SEEDS_H_
