/*
 * Builds a table of named steps, each a lambda that rearranges a directory of sample files until
 * the result file's name and an input's name lead to one place. Building the list touches no file;
 * links appear only when a caller runs `prepare`. Each step expects the sample files under their
 * usual names and removes, renames or links fixed names, so it needs a directory that no other
 * step has changed.
 */
#include "support/one_file_layouts.h"

std::vector<OneFileLayout> layoutsOfOneFileByLinks() {
  return {
      OneFileLayout{"HardLinkToTheTable",
                    [](const TestDirectory& d) { d.makeHardLink("eredmeny.txt", "aminosav.txt"); }},
      OneFileLayout{"SymbolicLinkToTheSequence",
                    [](const TestDirectory& d) { d.makeSymbolicLink("eredmeny.txt", "bsa.txt"); }},
      OneFileLayout{"SymbolicLinkByFullPathToTheTable",
                    [](const TestDirectory& d) {
                      d.makeSymbolicLink("eredmeny.txt", d.pathOf("aminosav.txt"));
                    }},
      OneFileLayout{"ChainOfRelativeLinksToTheSequence",
                    [](const TestDirectory& d) {
                      d.makeDirectory("sub");
                      // A relative target counts from the directory of the link itself, so
                      // "../bsa.txt" leads from sub/ back to the test directory. The whole path is
                      // eredmeny.txt, first, sub/second, bsa.txt.
                      d.makeSymbolicLink("sub/second", "../bsa.txt");
                      d.makeSymbolicLink("first", "sub/second");
                      d.makeSymbolicLink("eredmeny.txt", "first");
                    }},
      OneFileLayout{"AbsoluteLinkToARelativeLinkToTheTable",
                    [](const TestDirectory& d) {
                      d.makeSymbolicLink("table", "aminosav.txt");
                      d.makeSymbolicLink("eredmeny.txt", d.pathOf("table"));
                    }},
      OneFileLayout{"LinkToAHardLinkOfTheTable",
                    [](const TestDirectory& d) {
                      // Following the symbolic link ends at the name "table", not "aminosav.txt";
                      // only the identity of the file shows that the two are one.
                      d.makeHardLink("table", "aminosav.txt");
                      d.makeSymbolicLink("eredmeny.txt", "table");
                    }},
      OneFileLayout{"LinkThroughALinkedDirectoryToTheSequence",
                    [](const TestDirectory& d) {
                      // "here" is the test directory itself, so the link to follow is in the
                      // middle of the path, not at its end.
                      d.makeSymbolicLink("here", ".");
                      d.makeSymbolicLink("eredmeny.txt", "here/bsa.txt");
                    }},
      OneFileLayout{"DanglingLinkToTheMissingSequence",
                    [](const TestDirectory& d) {
                      // With the input gone there is no file to compare: creating the result file
                      // through its link would make bsa.txt.
                      d.remove("bsa.txt");
                      d.makeSymbolicLink("eredmeny.txt", "bsa.txt");
                    }},
      OneFileLayout{"DanglingLinkByFullPathToTheMissingTable",
                    [](const TestDirectory& d) {
                      d.remove("aminosav.txt");
                      d.makeSymbolicLink("eredmeny.txt", d.pathOf("aminosav.txt"));
                    }},
      OneFileLayout{"DanglingChainToTheMissingSequence",
                    [](const TestDirectory& d) {
                      d.remove("bsa.txt");
                      d.makeDirectory("sub");
                      d.makeSymbolicLink("sub/second", "../bsa.txt");
                      d.makeSymbolicLink("eredmeny.txt", "sub/second");
                    }},
      OneFileLayout{"SequenceIsALinkToTheResultFile",
                    [](const TestDirectory& d) {
                      // The rename also frees the name bsa.txt, which the link then takes.
                      d.rename("bsa.txt", "eredmeny.txt");  // the sequence's bytes there
                      d.makeSymbolicLink("bsa.txt", "eredmeny.txt");
                    }},
      OneFileLayout{"SequenceIsAHardLinkOfTheResultFile",
                    [](const TestDirectory& d) {
                      d.rename("bsa.txt", "eredmeny.txt");  // the sequence's bytes there
                      d.makeHardLink("bsa.txt", "eredmeny.txt");
                    }},
      OneFileLayout{"SequenceIsALinkToTheMissingResultFile",
                    [](const TestDirectory& d) {
                      d.remove("bsa.txt");
                      d.makeSymbolicLink("bsa.txt", "eredmeny.txt");
                    }},
      OneFileLayout{"TableIsALinkByItsDirectoryToTheMissingResultFile",
                    [](const TestDirectory& d) {
                      d.remove("aminosav.txt");
                      // The extra "/./" makes the target's text differ from the plain full path,
                      // although both name the same place.
                      d.makeSymbolicLink("aminosav.txt", d.path() + "/./eredmeny.txt");
                    }},
      OneFileLayout{"ResultFileAndSequenceLinksToOneMissingFile", [](const TestDirectory& d) {
                      d.remove("bsa.txt");
                      // Neither name leads to the other here; they meet only at a third name,
                      // where no file exists yet.
                      d.makeSymbolicLink("bsa.txt", "elsewhere.txt");
                      d.makeSymbolicLink("eredmeny.txt", "elsewhere.txt");
                    }}};
}
