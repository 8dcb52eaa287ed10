// DocumentPrint: one print job of a translation document on a printer, a
// PDF file or the print preview.
//
// Begin measures the page of the device (margins from the settings' PRINT
// section, the edit window's font rescaled to the device) and paginates the
// chosen sentences (print_layout.h); PrintPage draws one page: its lines in
// one or two columns, in the two-side form the sentence numbers and the
// rules between the columns, and at the foot "n/m쪽" with the date and
// time.  Units are the device's pixels; "unit" is 13 screen pixels on the
// device, the step of the margins around the text area.

#ifndef VELL_CLIENT_APP_PRINT_DOCUMENT_PRINT_H_
#define VELL_CLIENT_APP_PRINT_DOCUMENT_PRINT_H_

#include <QDateTime>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>

#include "client/app/print/print_layout.h"

class QPainter;
class QPaintDevice;
class QPrinter;
class TextStore;

// Adds the texts of printing to the string table (once).
void AddPrintTexts();

// The date and time at the foot of a page, in Korean: "2026년 12월 15일  오후
// 3:05".
QString PrintFooterTime(const QDateTime& time);

class DocumentPrint {
 public:
  // |store| holds the document; |documentKind| the kind of its file.
  DocumentPrint(TextStore& store, int documentKind, const QFont& editFont);
  ~DocumentPrint();

  // Lays out sentences |first| to |last| in |mode| for |device|, whose
  // drawing area is |drawRect|.  0, or the message id of the failure
  // (print_layout::kBadPrinterSetup, kNoMemory); nothing is shown.
  int Begin(const QPaintDevice& device, const QRect& drawRect, int mode, uint32_t first,
            uint32_t last);
  bool prepared() const { return prepared_; }
  int page_count() const { return static_cast<int>(pagination_.pages.size()); }
  const print_layout::Pagination& pagination() const { return pagination_; }
  const QRect& text_rect() const { return text_rect_; }
  int lines_per_page() const { return pagination_.linesPerPage; }

  // Draws page |page| (from 1) with |painter|, which paints on the device
  // of Begin.
  void PrintPage(QPainter& painter, int page);

  // Told before each page is drawn: the pages drawn so far and the pages of
  // the print; false stops the print.
  using Progress = std::function<bool(int done, int total)>;

  // Begin and every page of |printer|'s range (all when it has none), each
  // on a page of its own, telling |progress| (may be empty) as it goes.  0;
  // kStopped when |progress| stopped it (a PDF file is then removed, a
  // preview keeps the pages drawn); or the message id of the failure, shown
  // in a box, and then nothing is printed.
  static constexpr int kStopped = -1;
  int Print(QPrinter& printer, int mode, uint32_t first, uint32_t last,
            const Progress& progress = {});

  // The time written at the foot of every page (now, unless set).
  void set_time(const QDateTime& time) { time_ = time; }

 private:
  class Measure;

  TextStore& store_;
  int document_kind_;
  QFont edit_font_;
  QFont text_font_;
  QFont footer_font_;
  bool prepared_ = false;
  int mode_ = print_layout::kModeBoth;
  int unit_ = 0;
  int line_height_ = 0;
  int ascent_ = 0;
  int number_width_ = 0;
  int korean_gap_ = 0;
  QRect margin_rect_;  // the drawing area less the margins
  QRect text_rect_;
  QDateTime time_;
  std::unique_ptr<Measure> measure_;
  print_layout::Pagination pagination_;
};

#endif  // VELL_CLIENT_APP_PRINT_DOCUMENT_PRINT_H_
