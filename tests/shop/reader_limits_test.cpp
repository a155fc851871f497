// Every reader of the shop's files takes only a regular file of at most its
// cap: a FIFO, a device or a folder in a file's place and a file one byte
// over the cap are refused at once with file, size and cap, never read.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shop/file_io.h"
#include "shop/io_error.h"
#include "shop/jobshop_import.h"
#include "shop/shop_check.h"
#include "shop/shop_files.h"

namespace {

namespace fs = std::filesystem;

// One reader and the one file it is made to read; only that file is replaced by the bad entry.
struct Reader {
  const char* name;
  const char* file;  // the file it reads in the folder
  std::function<void(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"shop loader", "Operace.txt",
     [](const fs::path& dir) {
       shop::ShopData data;
       shop::load_shop_files(data, dir);
     }},
    {"shop bytes", "Kapacity.txt", [](const fs::path& dir) { shop::read_shop_file_bytes(dir); }},
    {"shop check", "Dily.txt",
     [](const fs::path& dir) {
       // check_shop_folder returns its read error instead of throwing, so it is rethrown and
       // caught like the other readers' errors.
       const shop::FolderCheck check = shop::check_shop_folder(dir);
       if (check.error) throw *check.error;
     }},
    {"best schedule", "Operace.opt",
     [](const fs::path& dir) {
       shop::BestScheduleReader reader(dir);
       shop::TOperation record;
       reader.read(record);
     }},
    {"instance", "la01.txt",
     [](const fs::path& dir) { shop::read_jobshop_instance(dir / "la01.txt", "la01.txt"); }},
};

enum class Kind { fifo, dev_zero, folder, over_cap };

TEST(ReaderLimits, OnlyRegularFilesUpToTheCap) {
  for (const Reader& reader : kReaders) {
    for (const Kind kind : {Kind::fifo, Kind::dev_zero, Kind::folder, Kind::over_cap}) {
      SCOPED_TRACE(std::string(reader.name) + " " + std::to_string(static_cast<int>(kind)));
      // Each reader and kind gets its own folder with the sample shop plus Operace.opt copied from
      // Operace.txt, so every other file a reader opens is readable.
      char tmpl[] = "/tmp/reader_limits_XXXXXX";
      ASSERT_NE(::mkdtemp(tmpl), nullptr);
      const fs::path dir = tmpl;
      for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"})
        fs::copy_file(fs::path(SHOP_EXAMPLES) / name, dir / name);
      fs::copy_file(fs::path(SHOP_EXAMPLES) / "Operace.txt", dir / "Operace.opt");
      const fs::path target = dir / reader.file;
      // The regular copy is removed so the bad entry can take its name.
      fs::remove(target);
      switch (kind) {
        case Kind::fifo:
          ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
          break;
        case Kind::dev_zero:
          // A link to /dev/zero, a device whose reads never end.
          fs::create_symlink("/dev/zero", target);
          break;
        case Kind::folder:
          fs::create_directory(target);
          break;
        case Kind::over_cap:
          // This is one byte over kShopFileCap; the messages checked below give the file as
          // 1048577 bytes and the cap as 1048576.
          std::ofstream(target, std::ios::binary) << std::string(shop::kShopFileCap + 1, '/');
          break;
      }
      try {
        reader.read(dir);
        // Reaching here means the reader took the entry without throwing.
        ADD_FAILURE() << "read";
      } catch (const shop::IoError& error) {
        EXPECT_EQ(error.file(), reader.file);
        EXPECT_NE(
            error.reason().find(kind == Kind::folder ? "Na místě souboru je složka" : "nečte se"),
            std::string::npos)
            << error.reason();
        if (kind == Kind::over_cap) {
          EXPECT_NE(error.reason().find("1048577 bajtů"), std::string::npos) << error.reason();
          EXPECT_NE(error.reason().find("mez 1048576 bajtů"), std::string::npos) << error.reason();
        }
      }
      fs::remove_all(dir);
    }
  }
}

// A file exactly at the cap is still read whole.
TEST(ReaderLimits, AFileAtTheCapIsReadWhole) {
  char tmpl[] = "/tmp/reader_limits_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path file = fs::path(tmpl) / "at_cap";
  std::ofstream(file, std::ios::binary) << std::string(shop::kShopFileCap, 'x');
  // The cap is inclusive: a file of exactly kShopFileCap bytes comes back whole.
  EXPECT_EQ(shop::read_file(file, "at_cap").size(), shop::kShopFileCap);
  fs::remove_all(tmpl);
}

}  // namespace
