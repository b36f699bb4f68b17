#include "analysis/mass_order.h"

#include "frame/frame.h"
#include "frame/io_status.h"

namespace {

/// "name mass": the name as stored, one blank, the mass in decimal.
void writeListingLine(Frame& frame, ReportSink& sink, const AminoAcid& entry) {
  writeText(frame, sink, entry.name);
  writeChar(frame, sink, ' ');
  writeInteger(frame, sink, entry.mass);
  endLine(frame, sink);
}

}  // namespace

void sortByMass(AminoAcidTable& table) {
  for (int i = 1; i < AminoAcidTable::kSize; ++i) {
    int lightest = i;
    for (int j = i + 1; j <= AminoAcidTable::kSize; ++j) {
      if (table[j].mass < table[lightest].mass) {
        lightest = j;
      }
    }
    AminoAcid exchanged = table[lightest];
    table[lightest] = table[i];
    table[i] = exchanged;
  }
}
// The title lines match sum_formula.cc's, unfolded: a fold would shift the checks' places.
void reportMassOrder(Frame& frame, const AminoAcidTable& table) {
  writeText(frame, frame.screen, "3. feladat");
  endLine(frame, frame.screen);
  checkIoStatus(frame);
  writeText(frame, frame.resultFile, "3. feladat");
  endLine(frame, frame.resultFile);
  checkIoStatus(frame);

  // The last line's checks stand apart from the loop's, so that a stop at
  // that line has a place of its own in the error report.
  for (int i = 1; i < AminoAcidTable::kSize; ++i) {
    writeListingLine(frame, frame.screen, table[i]);
    checkIoStatus(frame);
    writeListingLine(frame, frame.resultFile, table[i]);
    checkIoStatus(frame);
  }
  writeListingLine(frame, frame.screen, table[AminoAcidTable::kSize]);
  checkIoStatus(frame);
  writeListingLine(frame, frame.resultFile, table[AminoAcidTable::kSize]);
  checkIoStatus(frame);

  endLine(frame, frame.screen);
  checkIoStatus(frame);
  endLine(frame, frame.resultFile);
  checkIoStatus(frame);
}
