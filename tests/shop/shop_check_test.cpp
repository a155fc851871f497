// The shop check on damaged copies of a small sound shop: each row makes one
// slip a user makes when writing the files by hand and lists every finding
// it must give (file, record, kind). The samples give none.
#include "shop/shop_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shop/record_walk.h"
#include "shop/rules.h"
#include "shop/shop_files.h"

namespace {

using shop::FindingKind;
using shop::ShopFile;
using shop::ShopFileBytes;

// Short names for finding kinds, so expected findings read as text; "?" covers a value outside the
// enum.
const char* kind_name(FindingKind kind) {
  switch (kind) {
    case FindingKind::kShifted:
      return "shifted";
    case FindingKind::kLastLineUnread:
      return "lastLineUnread";
    case FindingKind::kPastLimit:
      return "pastLimit";
    case FindingKind::kNotDigits:
      return "notDigits";
    case FindingKind::kNoneTime:
      return "noneTime";
    case FindingKind::kPartSlot:
      return "partSlot";
    case FindingKind::kUnknownPart:
      return "unknownPart";
    case FindingKind::kOperationOrder:
      return "operationOrder";
    case FindingKind::kPartWithoutOperations:
      return "partWithoutOperations";
    case FindingKind::kGroupWithoutMachine:
      return "groupWithoutMachine";
    case FindingKind::kStartNotZero:
      return "startNotZero";
    case FindingKind::kDuplicateMachine:
      return "duplicateMachine";
    case FindingKind::kMachineWithoutInterval:
      return "machineWithoutInterval";
    case FindingKind::kUnknownMachine:
      return "unknownMachine";
    case FindingKind::kBrokenInterval:
      return "brokenInterval";
    case FindingKind::kWorkBeyondTime:
      return "workBeyondTime";
    case FindingKind::kNoResultsFolder:
      return "noResultsFolder";
  }
  return "?";
}

// "Stroje.txt:3 shifted" for each finding.
std::vector<std::string> describe(const std::vector<shop::Finding>& findings) {
  // A finding with record 0 prints no number, as in "vysl/ noResultsFolder".
  std::vector<std::string> out;
  for (const shop::Finding& f : findings) {
    out.push_back(std::string(shop::shop_file_name(f.file)) +
                  (f.record > 0 ? ":" + std::to_string(f.record) : "") + " " + kind_name(f.kind));
  }
  return out;
}

// Any file other than the first three maps to capacities.
std::string& file(ShopFileBytes& files, ShopFile which) {
  switch (which) {
    case ShopFile::kParts:
      return files.parts;
    case ShopFile::kOperations:
      return files.operations;
    case ShopFile::kMachines:
      return files.machines;
    default:
      return files.capacities;
  }
}

// The lines of a file without their CR LF, and back.
std::vector<std::string> lines_of(const std::string& bytes) {
  // Splits at each CR LF. A last piece without CR LF is kept as a line, a lone LF stays inside its
  // line, and empty bytes give no lines.
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", pos);
    lines.push_back(bytes.substr(pos, end - pos));
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  return lines;
}
std::string join(const std::vector<std::string>& lines) {
  // Every line gets CR LF, so a round trip through lines_of adds a final CR LF the file lacked;
  // cases about a missing end therefore use edit.
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Edits of one file; lines are numbered from 1, the comment line included.
std::function<void(ShopFileBytes&)> set_line(ShopFile which, int line, std::string text) {
  return [=](ShopFileBytes& files) {
    auto lines = lines_of(file(files, which));
    // at() throws when the file has fewer lines than asked.
    lines.at(static_cast<std::size_t>(line - 1)) = text;
    file(files, which) = join(lines);
  };
}
std::function<void(ShopFileBytes&)> insert_line(ShopFile which, int line, std::string text) {
  return [=](ShopFileBytes& files) {
    auto lines = lines_of(file(files, which));
    // Inserting before index line - 1 makes the text that line number; one past the last line
    // appends.
    lines.insert(lines.begin() + (line - 1), text);
    file(files, which) = join(lines);
  };
}
std::function<void(ShopFileBytes&)> remove_line(ShopFile which, int line) {
  return [=](ShopFileBytes& files) {
    auto lines = lines_of(file(files, which));
    lines.erase(lines.begin() + (line - 1));
    file(files, which) = join(lines);
  };
}
// Changes raw bytes without splitting them into lines, for a BOM, LF ends or a cut end.
std::function<void(ShopFileBytes&)> edit(ShopFile which, std::function<void(std::string&)> change) {
  return [=](ShopFileBytes& files) { change(file(files, which)); };
}

// Each call reads the small sample folder anew, so every case starts from its own sound bytes.
ShopFileBytes small_shop() { return shop::read_shop_file_bytes(SHOP_CHECK_DATA "/small"); }

struct Case {
  const char* name;
  std::vector<std::function<void(ShopFileBytes&)>> edits;
  std::vector<std::string> findings;
  // The empty default is found in any text, so a case without a mention checks no wording.
  const char* mentions = "";  // ASCII text that one of the findings holds
};

// Each case lists every finding in order as "file:record kind". One slip can give findings in
// other files: a machine line one character short shifts every later machine record, so SOU-01 is
// lost and its intervals and operations are reported too.
TEST(ShopCheck, EachSlipGivesItsFindings) {
  const auto P = ShopFile::kParts;
  const auto O = ShopFile::kOperations;
  const auto S = ShopFile::kMachines;
  const auto K = ShopFile::kCapacities;
  // 67 intervals of FRE-02, from 100-105 up to 760-765, are appended after the sample's records to
  // run past the capacity table's last slot; the check reports record 72.
  std::vector<std::string> manyIntervals;
  for (int k = 0; k < 67; ++k) {
    manyIntervals.push_back("FRE-02    " + std::to_string(100 + 10 * k) + " " +
                            std::to_string(105 + 10 * k));
  }
  const std::vector<Case> cases = {
      {"sound", {}, {}},
      // Every later record shifts: FRE-02 keeps its name by luck, SOU-01 vanishes,
      // and the operations of its group are named together.
      {"machine line one character short",
       {set_line(S, 3, "FRE-02   000")},
       {"Operace.txt:3 groupWithoutMachine", "Stroje.txt:3 shifted",
        "Kapacity.txt:5 unknownMachine"},
       "3, 5 a 8"},
      {"short line put right by a long one",
       {set_line(S, 2, "FRE-01   000"), set_line(S, 3, "FRE-02     000")},
       {"Stroje.txt:2 shifted", "Kapacity.txt:4 unknownMachine"},
       " 2 a"},
      {"a byte order mark",
       {edit(P, [](std::string& bytes) { bytes.insert(0, "\xEF\xBB\xBF"); })},
       {"Dily.txt:1 shifted", "Operace.txt:2 unknownPart", "Operace.txt:5 unknownPart",
        "Operace.txt:7 unknownPart"},
       "BOM"},
      {"a comment saved as UTF-8",
       {set_line(P, 1, "/D\xC3\xADl Te N")},
       {"Dily.txt:1 shifted", "Operace.txt:2 unknownPart", "Operace.txt:5 unknownPart",
        "Operace.txt:7 unknownPart"},
       "UTF-8"},
      {"empty line",
       {insert_line(O, 4, "")},
       {"Dily.txt:3 partWithoutOperations", "Dily.txt:4 partWithoutOperations",
        "Operace.txt:4 shifted"}},
      {"LF line ends",
       {edit(K,
             [](std::string& bytes) {
               // Every CR is dropped, so each line ends with LF only.
               std::string lf;
               for (const char c : bytes)
                 if (c != '\r') lf.push_back(c);
               bytes = lf;
             })},
       {"Operace.txt:2 workBeyondTime", "Operace.txt:3 workBeyondTime",
        "Stroje.txt:2 machineWithoutInterval", "Stroje.txt:3 machineWithoutInterval",
        "Stroje.txt:4 machineWithoutInterval", "Kapacity.txt:1 shifted"},
       " LF "},
      {"part id typo",
       {set_line(O, 5, "D20 1 SOU 06 020 000 000 00")},
       {"Operace.txt:5 unknownPart", "Operace.txt:6 operationOrder"},
       "D20"},
      {"machine group typo",
       {set_line(O, 3, "D01 2 SUO 04 020 000 000 00")},
       {"Operace.txt:3 groupWithoutMachine"},
       "SUO"},
      {"parts without the final CR LF",
       {edit(P, [](std::string& bytes) { bytes.resize(bytes.size() - 2); })},
       {"Dily.txt:4 lastLineUnread", "Operace.txt:7 unknownPart"},
       "D03 060 1"},
      {"a comment line without its CR LF loses nothing",
       {edit(P, [](std::string& bytes) { bytes += "/konec"; })},
       {}},
      {"records past the table limit",
       {[&](ShopFileBytes& files) {
         // The new lines go at the end, so every sample record keeps its line.
         auto lines = lines_of(files.capacities);
         lines.insert(lines.end(), manyIntervals.begin(), manyIntervals.end());
         files.capacities = join(lines);
       }},
       {"Kapacity.txt:72 pastLimit"},
       " 2 z"},
      {"blanks and letters in digit fields",
       {set_line(O, 2, "D01 1 FRE  5 010 000 000 00"), set_line(S, 2, "FRE-01    0O0"),
        set_line(K, 3, "FRE-01    042  78")},
       {"Operace.txt:2 notDigits", "Stroje.txt:2 notDigits", "Kapacity.txt:3 notDigits"},
       "05"},
      {"numbers not consecutive",
       {set_line(O, 3, "D01 3 SOU 04 020 000 000 00")},
       {"Operace.txt:3 operationOrder"}},
      {"number repeated",
       {set_line(O, 3, "D01 1 SOU 04 020 000 000 00")},
       {"Operace.txt:3 operationOrder"}},
      {"first number not the part's first operation",
       {set_line(P, 3, "D02 050 2")},
       {"Operace.txt:5 operationOrder"}},
      {"operations of a part not consecutive",
       {remove_line(O, 4), insert_line(O, 5, "D01 3 FRE 03 040 000 000 00")},
       {"Operace.txt:5 operationOrder", "Operace.txt:6 operationOrder"}},
      {"part without operations",
       {insert_line(P, 5, "D04 070 1")},
       {"Dily.txt:5 partWithoutOperations"}},
      {"parts out of slot order",
       {set_line(P, 3, "D03 060 1"), set_line(P, 4, "D02 050 1")},
       {"Dily.txt:3 partSlot", "Dily.txt:4 partSlot"}},
      {"capacity of no machine, machine without intervals",
       {insert_line(K, 4, "FRE-03    000 010"), remove_line(K, 6), remove_line(K, 6)},
       {"Operace.txt:3 workBeyondTime", "Stroje.txt:4 machineWithoutInterval",
        "Kapacity.txt:4 unknownMachine"}},
      {"intervals overlapping, from after to, out of order",
       {set_line(K, 3, "FRE-01    030 078"), set_line(K, 4, "FRE-02    070 000"),
        set_line(K, 5, "SOU-01    036 070"), set_line(K, 6, "SOU-01    000 030")},
       {"Kapacity.txt:3 brokenInterval", "Kapacity.txt:4 brokenInterval",
        "Kapacity.txt:6 brokenInterval"}},
      {"work beyond the group's time",
       {set_line(K, 5, "SOU-01    000 005"), remove_line(K, 6)},
       {"Operace.txt:3 workBeyondTime"},
       "15"},
      {"deadline and due of 999",
       {set_line(P, 2, "D01 999 1"), set_line(O, 2, "D01 1 FRE 05 999 000 000 00")},
       {"Dily.txt:2 noneTime", "Operace.txt:2 noneTime"}},
      {"start already filled in",
       {set_line(O, 2, "D01 1 FRE 05 010 012 017 01")},
       {"Operace.txt:2 startNotZero"}},
      {"machine twice", {insert_line(S, 5, "FRE-01    000")}, {"Stroje.txt:5 duplicateMachine"}},
      {"no vysl/",
       {[](ShopFileBytes& files) { files.hasResultsFolder = false; }},
       {"vysl/ noResultsFolder"}},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, edited in place.
    ShopFileBytes files = small_shop();
    for (const auto& change : c.edits) change(files);
    const auto findings = shop::check_shop(files);
    EXPECT_EQ(describe(findings), c.findings) << c.name;
    std::string all;
    for (const shop::Finding& f : findings) {
      // Every finding must carry text, and the texts joined by newlines must hold the case's
      // mention.
      EXPECT_FALSE(f.text.empty()) << c.name;
      all += f.text + "\n";
    }
    // On a miss, the message prints every finding's text.
    EXPECT_NE(all.find(c.mentions), std::string::npos) << c.name << ":\n" << all;
  }
}

TEST(ShopCheck, FindingsNameTheSlotAndFieldTheyAreAbout) {
  ShopFileBytes files = small_shop();
  set_line(ShopFile::kOperations, 3, "D01 2 SUO 04 020 000 000 00")(files);
  insert_line(ShopFile::kOperations, 2, "/ druhy komentar" + std::string(11, ' '))(files);
  const auto findings = shop::check_shop(files);
  ASSERT_EQ(findings.size(), 1u);
  // record counts file lines, comment lines included.
  EXPECT_EQ(findings[0].record, 4);
  EXPECT_EQ(findings[0].line, 0);
  // slot counts only table records: with both comment lines before it, record 4 is the table's
  // second operation.
  EXPECT_EQ(findings[0].slot, 2);
  // field names the record field the finding is about.
  EXPECT_EQ(findings[0].field, "machineGroup");
  EXPECT_EQ(shop::finding_line(findings[0]),
            "Operace.txt:4: skupinu stroj\xF9 \x84SUO\x93 nem\xE1 \x9E\xE1"
            "dn\xFD stroj ve Stroje.txt; operace se nikdy neum\xEDst\xED");
}

TEST(ShopCheck, ShiftsNameTheLineWhenRecordsAndLinesPart) {
  // Line 2 holds two records' worth of bytes: records 2 and 3 are read from
  // it, and from there on record n + 1 stands on line n. Line 5 ends with LF
  // only, which shifts everything after it.
  ShopFileBytes files = small_shop();
  const std::string op = "D01 1 FRE 05 010 000 000 00";
  set_line(ShopFile::kOperations, 2, op + "  " + op)(files);
  std::size_t pos = 0;
  for (int k = 0; k < 5; ++k) pos = files.operations.find("\r\n", pos) + 2;
  files.operations.erase(pos - 2, 1);
  std::vector<std::string> lines;
  for (const auto& f : shop::check_shop(files)) {
    if (f.kind == FindingKind::kShifted) lines.push_back(shop::finding_line(f));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Operace.txt:2: \xF8\xE1"
                       "dek m\xE1 56 znak\xF9 m\xEDsto 27, a tak se z\xE1znamy 2 a\x9E 3 "
                       "\xE8tou posunut\xE9",
                       "Operace.txt:6 (\xF8\xE1"
                       "dek 5): \xF8\xE1"
                       "dek kon\xE8\xED jen LF m\xEDsto CR LF, a tak se tento a v\x9A"
                       "echny dal\x9A\xED z\xE1znamy \xE8tou posunut\xE9"}));
}

TEST(ShopCheck, SummaryCountsInCzech) {
  // The wording changes with the count: 0, 1, 3 and 12 each take a different form.
  EXPECT_EQ(shop::findings_summary(0), "D\xEDlna: bez n\xE1lez\xF9");
  EXPECT_EQ(shop::findings_summary(1), "D\xEDlna: 1 n\xE1lez");
  EXPECT_EQ(shop::findings_summary(3), "D\xEDlna: 3 n\xE1lezy");
  EXPECT_EQ(shop::findings_summary(12), "D\xEDlna: 12 n\xE1lez\xF9");
}

TEST(ShopCheck, SamplesAreSound) {
  // The three sample folders give no read error and no finding.
  for (const char* dir : {SHOP_EXAMPLES, LA01_EXAMPLES, SHOP_CHECK_DATA "/small"}) {
    const shop::FolderCheck check = shop::check_shop_folder(dir);
    EXPECT_FALSE(check.error.has_value()) << dir;
    EXPECT_EQ(describe(check.findings), std::vector<std::string>{}) << dir;
  }
}

TEST(ShopCheck, UnreadableFolderGivesTheFileAndReason) {
  // A missing folder gives a read error naming Dily.txt and no findings.
  const shop::FolderCheck check = shop::check_shop_folder("/nonexistent/vestra");
  ASSERT_TRUE(check.error.has_value());
  EXPECT_EQ(check.error->file(), "Dily.txt");
  EXPECT_TRUE(check.findings.empty());
}

// Any cut of any file: findings with text, records within the file, no throw.
TEST(ShopCheck, EveryTruncationIsChecked) {
  const ShopFileBytes sound = small_shop();
  // Every prefix of each file is checked, from empty to whole, while the other three files stay
  // sound.
  for (const ShopFile which :
       {ShopFile::kParts, ShopFile::kOperations, ShopFile::kMachines, ShopFile::kCapacities}) {
    ShopFileBytes files = sound;
    const std::string whole = file(files, which);
    for (std::size_t size = 0; size <= whole.size(); ++size) {
      file(files, which) = whole.substr(0, size);
      for (const shop::Finding& f : shop::check_shop(files)) {
        EXPECT_FALSE(f.text.empty());
        // For every cut, finding record numbers stay between 0 and 80.
        EXPECT_GE(f.record, 0);
        EXPECT_LE(f.record, 80);
      }
    }
  }
}

// The tables as the loader fills them from these bytes.
shop::ShopData loaded_from(const ShopFileBytes& files) {
  shop::ShopData shop;
  // Copies each record with a nonzero slot into that table slot and leaves count at the last slot
  // copied; records with slot 0 are skipped.
  const auto load = [](auto& table, const std::string& bytes, const shop::format::File& format) {
    shop::walk_records(bytes, format, [&](const shop::WalkedRecord& r) {
      if (r.slot == 0) return;
      std::copy(r.bytes.begin(), r.bytes.end(), table[r.slot].bytes.begin());
      table.count = r.slot;
    });
  };
  load(shop.parts, files.parts, shop::format::kParts);
  load(shop.operations, files.operations, shop::format::kOperations);
  load(shop.machines, files.machines, shop::format::kMachines);
  load(shop.capacities, files.capacities, shop::format::kCapacities);
  return shop;
}

// A violation found in the loaded tables (as the solver refuses a shop on
// one) is worded as the check words it at its record, or as the shift that
// record is read in; its slot text names the table slot.
TEST(ShopCheck, ViolationsOfLoadedTablesAreWordedAtTheirRecords) {
  using shop::rules::Rule;
  struct ViolationCase {
    const char* name;
    std::function<void(ShopFileBytes&)> edit;
    Rule rule;
    FindingKind worded;  // the check's finding that words it
    const char* slotText;
  };
  // Each case breaks one rule in the loaded tables. The machine line one character short shows up
  // in the tables as a field that is not digits, but it is worded as the shift it is read in.
  const ViolationCase cases[] = {
      {"group without machine", set_line(ShopFile::kOperations, 3, "D01 2 SUO 04 020 000 000 00"),
       Rule::kGroupWithoutMachine, FindingKind::kGroupWithoutMachine, "operace 2"},
      {"number out of order", set_line(ShopFile::kOperations, 4, "D01 4 FRE 03 040 000 000 00"),
       Rule::kUnexpectedNumber, FindingKind::kOperationOrder,
       "operace 3: nen\xED dal\x9A\xED operac\xED sv\xE9ho d\xEDlu"},
      {"due not a number", set_line(ShopFile::kParts, 3, "D02 05  1"), Rule::kNotDigits,
       FindingKind::kNotDigits, "d\xEDl 2: term\xEDn nen\xED \xE8\xEDslo"},
      {"two parts with one id", set_line(ShopFile::kParts, 3, "D01 050 1"), Rule::kRepeatedPart,
       FindingKind::kPartSlot,
       "d\xEDl 2: stejn\xE9 ozna\xE8"
       "en\xED jako d\xEDl 1"},
      {"machine line one short", set_line(ShopFile::kMachines, 3, "FRE-02   000"), Rule::kNotDigits,
       FindingKind::kShifted,
       "stroj 2: \xE8"
       "as volna nen\xED \xE8\xEDslo"},
  };
  for (const ViolationCase& c : cases) {
    ShopFileBytes files = small_shop();
    c.edit(files);
    // Violations come from the tables as the loader fills them, not from the bytes.
    const auto violations = shop::rules::violations(shop::rules::tables_of(loaded_from(files)));
    // The first violation of the case's rule is the one checked.
    const auto v = std::find_if(violations.begin(), violations.end(),
                                [&](const auto& found) { return found.rule == c.rule; });
    ASSERT_NE(v, violations.end()) << c.name;
    EXPECT_EQ(shop::slot_text(*v), c.slotText) << c.name;
    const auto findings = shop::check_shop(files);
    // The check on the bytes must give a finding of the kind that words this rule.
    const auto own = std::find_if(findings.begin(), findings.end(),
                                  [&](const shop::Finding& f) { return f.kind == c.worded; });
    ASSERT_NE(own, findings.end()) << c.name;
    // finding_for maps the violation back to the bytes and must give, word for word, the line the
    // check gives for its own finding.
    const std::optional<shop::Finding> worded = shop::finding_for(files, *v);
    ASSERT_TRUE(worded) << c.name;
    EXPECT_EQ(shop::finding_line(*worded), shop::finding_line(*own)) << c.name;
  }
  // A slot the files no longer hold has no words.
  shop::rules::Violation gone;
  gone.file = &shop::format::kOperations;
  // Operation slot 40 is beyond the small shop's operations, so finding_for has nothing to word
  // and returns empty.
  gone.slot = 40;
  gone.field = &shop::format::operations::partId;
  EXPECT_FALSE(shop::finding_for(small_shop(), gone));
}

}  // namespace
