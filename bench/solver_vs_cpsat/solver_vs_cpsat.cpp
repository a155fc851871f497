// solver_vs_cpsat: vestra's exact solver side by side with CP-SAT (one worker
// each, the same time limit) on ft06 and la01 under the benchmark mapping with
// tight dues: every part due at 70 % or 85 % of the optimal makespan, or at
// 1.3 x its own work; and on shops built from them as real shops are: groups
// of two or three machines, machines free late, shifts with breaks, one
// machine closing early (see real_shops). Each row also shows the best of the
// three rules and 50000 random runs of the engine.
//
// It writes each shop as a folder of the four files (so it can be opened in
// vestra), reads it back as vestra does, runs CP-SAT on all rows in one Node
// process (its WebAssembly takes about a minute to compile, once), then
// vestra's solver row by row. For every row it prints best/bound at the
// snapshot time and at the limit, the time to the best and to the proof, and
// the ratios vestra / CP-SAT. It checks both ways: every CP-SAT schedule is
// written into the tables and judged by the independent schedule check at its
// quality; neither solver's best may lie below the other's proven bound, and
// where both prove an optimum it is the same one. A disagreement ends the bench
// with status 1.
//
// Usage: solver_vs_cpsat --out DIR --node NODE --script cpsat_model.mjs
//                        [--limit SECONDS] [--snapshot SECONDS]
//                        [--rows TEXT[,TEXT...]] (rows whose name holds one)
//                        [--no-cpsat] [--verbose] [--random RUNS]
//                        [--tune] (the shops tuned on, instead of those reported)
//                        [--reuse-cpsat] (CP-SAT's answers already in --out)
//                        [--budget FAILURES[,RUNS]] (vestra searches with that
//                        work budget instead of the limit, RUNS warm-start
//                        runs, 2000 unless given: the same result however busy
//                        the machine; its times then read 0)
// bench/solver_vs_cpsat/run.sh sets the paths and installs CP-SAT.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/quality.h"
#include "engine/unfinished.h"
#include "schedule_check/schedule_check.h"
#include "shop/digits.h"
#include "shop/records.h"
#include "shop/shop_files.h"
#include "solver/calendar.h"
#include "solver/schedule_writer.h"
#include "solver/shop_model.h"
#include "solver/solver.h"
#include "solver/warm_start.h"

namespace {

namespace fs = std::filesystem;

struct Shop {
  const char* name;
  const char* folder;
  int optimalMakespan;
};

struct Due {
  const char* name;
  double share;  // of the optimal makespan; 0: 1.3 x the part's own work
};

// What one solver reached: at the snapshot and at the limit.
struct Outcome {
  bool ran = false;
  int32_t snapBest = -1;
  int32_t snapBound = 0;
  int32_t best = -1;
  int32_t bound = 0;
  bool proven = false;
  double timeToBest = -1;
  double timeToProof = -1;
};

struct Row {
  std::string name;  // "la01_d85 lin"
  std::string shop;  // "la01_d85"
  bool linear = true;
  Outcome vestra;
  Outcome cpsat;
  int32_t random = -1;  // best of the random runs
};

int round_half_up(double value) { return static_cast<int>(std::floor(value + 0.5)); }

shop::ShopData with_dues(const shop::ShopData& loaded, const Due& due, int optimalMakespan,
                         double workFactor = 1.3) {
  shop::ShopData shop = loaded;
  for (int p = 1; p <= shop.parts.count; ++p) {
    int work = 0;
    for (int o = 1; o <= shop.operations.count; ++o) {
      if (shop.operations[o].partId().str() == shop.parts[p].id().str()) {
        work += shop::digits_to_int(shop.operations[o].duration());
      }
    }
    const int value = due.share > 0 ? round_half_up(due.share * optimalMakespan)
                                    : round_half_up(workFactor * work);
    shop.parts[p].due().set(shop::int_to_digits3(value));
  }
  return shop;
}

template <class Table>
void write_table(const fs::path& file, const Table& table) {
  std::ofstream out(file, std::ios::binary);
  for (int i = 1; i <= table.count; ++i) out.write(table[i].bytes.data(), table[i].bytes.size());
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::exit(2);
  }
}

void write_shop(const fs::path& dir, const shop::ShopData& shop) {
  fs::create_directories(dir / "vysl");
  write_table(dir / "Dily.txt", shop.parts);
  write_table(dir / "Operace.txt", shop.operations);
  write_table(dir / "Stroje.txt", shop.machines);
  write_table(dir / "Kapacity.txt", shop.capacities);
}

// The shops the format is made for: groups of several machines, machines free
// late, shifts with breaks. Built from ft06 or la01 (parts and operations
// kept, group = the first three letters of a machine's name), every part due
// at `dueFactor` x its own work.
struct MachineDef {
  std::string name;
  int freeFrom = 1;
  std::vector<solver::Interval> intervals;
};

struct RealShop {
  std::string name;
  bool la01 = true;
  double dueFactor = 1.0;
  std::vector<MachineDef> machines;
};

// Shifts of `on` units with `off` between them, the first from `from`, none
// beginning at or after `until` (each cut there).
std::vector<solver::Interval> shifts(int from, int on, int off, int until) {
  std::vector<solver::Interval> out;
  for (int t = from; t < until; t += on + off) out.push_back({t, std::min(t + on, until)});
  return out;
}

// Every machine of the base shop (M00..) as `copies[m]` machines, the k-th
// copy free from `freeFrom[k]`, all with the same calendar unless
// `calendar` says otherwise.
std::vector<MachineDef> grouped(int machines, const std::vector<int>& copies,
                                const std::vector<int>& freeFrom,
                                const std::vector<solver::Interval>& calendar) {
  std::vector<MachineDef> out;
  for (int m = 0; m < machines; ++m) {
    const int count = m < static_cast<int>(copies.size()) ? copies[static_cast<std::size_t>(m)] : 1;
    for (int k = 0; k < count; ++k) {
      char name[16];
      if (count == 1) {
        std::snprintf(name, sizeof name, "M%02d", m);
      } else {
        std::snprintf(name, sizeof name, "M%02d-%c", m, 'A' + k);
      }
      out.push_back({name, freeFrom[static_cast<std::size_t>(k)], calendar});
    }
  }
  return out;
}

MachineDef& machine(std::vector<MachineDef>& machines, const std::string& name) {
  for (MachineDef& m : machines) {
    if (m.name == name) return m;
  }
  std::fprintf(stderr, "no machine %s\n", name.c_str());
  std::exit(2);
}

// The rows reported, or (`tuning`) the ones the solver is tuned on: never
// the same shops.
std::vector<RealShop> real_shops(bool tuning) {
  const std::vector<solver::Interval> always = {{1, 999}};
  std::vector<RealShop> out;
  if (!tuning) {
    // la01, every group of 2 machines, the second free from 050.
    out.push_back({"la01_g2", true, 1.0, grouped(5, {2, 2, 2, 2, 2}, {1, 50}, always)});
    // ft06 with groups of 2 and 3, some machines free late.
    {
      RealShop s{"ft06_g23", false, 0.8, grouped(6, {2, 1, 3, 1, 2, 1}, {1, 1, 1}, always)};
      machine(s.machines, "M00-B").freeFrom = 20;
      machine(s.machines, "M02-C").freeFrom = 10;
      machine(s.machines, "M04-B").freeFrom = 15;
      out.push_back(s);
    }
    // la01 with one group of 3 and one of 2, machines free late.
    {
      RealShop s{"la01_g23", true, 1.3, grouped(5, {1, 3, 1, 2, 1}, {1, 1, 1}, always)};
      machine(s.machines, "M01-C").freeFrom = 100;
      machine(s.machines, "M03-B").freeFrom = 80;
      out.push_back(s);
    }
    // ft06 on shifts of 8 with breaks of 2 (staggered), M05 closing at 078.
    {
      RealShop s{"ft06_cal", false, 1.3, grouped(6, {}, {0}, {})};
      for (int m = 0; m < 6; ++m) {
        s.machines[static_cast<std::size_t>(m)].intervals = shifts((m % 3) * 2, 8, 2, 100);
      }
      machine(s.machines, "M05").intervals = shifts(0, 8, 2, 78);
      out.push_back(s);
    }
    // la01 on shifts of 100 with breaks of 20, M03 closing at 820.
    {
      RealShop s{"la01_cal", true, 1.3, grouped(5, {}, {0}, shifts(0, 100, 20, 999))};
      machine(s.machines, "M03").intervals = shifts(0, 100, 20, 820);
      out.push_back(s);
    }
    // Both: la01 in groups of 2 on shifts of 120 with breaks of 20, the
    // second machines free from 050, M04-B closing at 400.
    {
      RealShop s{"la01_g2cal", true, 1.0,
                 grouped(5, {2, 2, 2, 2, 2}, {0, 50}, shifts(0, 120, 20, 960))};
      machine(s.machines, "M04-B").intervals = shifts(0, 120, 20, 400);
      out.push_back(s);
    }
  } else {
    out.push_back({"t_la01_g2", true, 0.9, grouped(5, {2, 2, 2, 2, 2}, {1, 30}, always)});
    {
      RealShop s{"t_ft06_g2", false, 1.0, grouped(6, {2, 2, 2, 2}, {1, 12}, always)};
      out.push_back(s);
    }
    {
      RealShop s{"t_la01_g3", true, 1.2, grouped(5, {3, 1, 1, 1, 2}, {1, 40, 90}, always)};
      out.push_back(s);
    }
    {
      RealShop s{"t_ft06_cal", false, 1.2, grouped(6, {}, {0}, shifts(1, 6, 3, 110))};
      machine(s.machines, "M02").intervals = shifts(1, 6, 3, 64);
      out.push_back(s);
    }
    {
      RealShop s{"t_la01_cal", true, 1.2, grouped(5, {}, {0}, shifts(5, 90, 30, 999))};
      machine(s.machines, "M01").intervals = shifts(5, 90, 30, 750);
      out.push_back(s);
    }
    {
      RealShop s{"t_la01_g2cal", true, 1.1,
                 grouped(5, {2, 2, 2, 2, 2}, {0, 70}, shifts(0, 110, 30, 980))};
      machine(s.machines, "M02-A").intervals = shifts(0, 110, 30, 500);
      out.push_back(s);
    }
  }
  return out;
}

// Stroje.txt and Kapacity.txt of the machines, windows-1250 records with CR LF.
void write_machines(const fs::path& dir, const std::vector<MachineDef>& machines) {
  std::ofstream stroje(dir / "Stroje.txt", std::ios::binary | std::ios::trunc);
  std::ofstream kapacity(dir / "Kapacity.txt", std::ios::binary | std::ios::trunc);
  stroje << "/Stroj    Vol\r\n";
  kapacity << "/Stroj    Od  Do \r\n";
  char line[64];
  for (const MachineDef& m : machines) {
    std::snprintf(line, sizeof line, "%-9.9s %03d\r\n", m.name.c_str(), m.freeFrom);
    stroje << line;
    for (const solver::Interval& interval : m.intervals) {
      std::snprintf(line, sizeof line, "%-9.9s %03d %03d\r\n", m.name.c_str(), interval.from,
                    interval.to);
      kapacity << line;
    }
  }
  if (!stroje || !kapacity) {
    std::fprintf(stderr, "cannot write the machines of %s\n", dir.c_str());
    std::exit(2);
  }
}

// The problem for cpsat_model.mjs: every operation with the machines it may
// use and, per machine, the usable starts and their ends from the calendar
// walk (a plain range when the machine runs it straight through).
std::string problem_json(const solver::ModelShop& model, bool linear, double limit) {
  solver::Calendars calendars(model);
  std::ostringstream json;
  json << "{\"linear\": " << (linear ? "true" : "false") << ", \"limit\": " << limit
       << ", \"operations\": [";
  std::ostringstream parts;
  int index = 0;
  for (const solver::ModelPart& part : model.parts) {
    parts << (parts.tellp() > 0 ? ", " : "") << "{\"due\": " << part.due << ", \"chain\": [";
    for (std::size_t c = 0; c < part.chain.size(); ++c, ++index) {
      const solver::ModelOperation& op = part.chain[c];
      parts << (c > 0 ? ", " : "") << index;
      json << (index > 0 ? ", " : "") << "{\"alternatives\": [";
      for (std::size_t k = 0; k < op.machines.size(); ++k) {
        const int machine = op.machines[k];
        const solver::EndTable& ends = calendars.ends(machine, op.duration);
        std::vector<std::pair<int, int>> usable;
        for (int s = model.freeFrom[static_cast<std::size_t>(machine - 1)]; s < 1000; ++s) {
          if (ends[static_cast<std::size_t>(s)] >= 0)
            usable.emplace_back(s, ends[static_cast<std::size_t>(s)]);
        }
        bool straight = !usable.empty();
        for (std::size_t u = 0; u < usable.size() && straight; ++u) {
          straight = usable[u].second == usable[u].first + op.duration &&
                     usable[u].first == usable.front().first + static_cast<int>(u);
        }
        json << (k > 0 ? ", " : "") << "{\"machine\": " << machine;
        if (straight) {
          json << ", \"from\": " << usable.front().first << ", \"to\": " << usable.back().first
               << ", \"duration\": " << op.duration << "}";
        } else {
          json << ", \"table\": [";
          for (std::size_t u = 0; u < usable.size(); ++u) {
            json << (u > 0 ? ", " : "") << "[" << usable[u].first << ", " << usable[u].second
                 << "]";
          }
          json << "]}";
        }
      }
      json << "]}";
    }
    parts << "]}";
  }
  json << "], \"parts\": [" << parts.str() << "]}\n";
  return json.str();
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

// Reads what cpsat_model.mjs wrote for one row; fills `times` (by operation
// slot - 1) with the best schedule.
Outcome read_cpsat(const fs::path& file, double snapshot, const solver::ModelShop& model,
                   std::vector<solver::OperationTime>& times) {
  Outcome outcome;
  std::ifstream in(file);
  std::vector<int> slotOf;
  for (const solver::ModelPart& part : model.parts) {
    for (const solver::ModelOperation& op : part.chain) slotOf.push_back(op.slot);
  }
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "solution") {
      double at = 0;
      int32_t quality = 0;
      words >> at >> quality;
      outcome.best = quality;
      outcome.timeToBest = at;
      if (at <= snapshot) outcome.snapBest = quality;
    } else if (kind == "bound") {
      double at = 0;
      int32_t bound = 0;
      words >> at >> bound;
      outcome.bound = std::max(outcome.bound, bound);
      if (at <= snapshot) outcome.snapBound = std::max(outcome.snapBound, bound);
    } else if (kind == "final") {
      std::string status;
      int32_t best = 0;
      int32_t bound = 0;
      double seconds = 0;
      words >> status >> best >> bound >> seconds;
      outcome.ran = true;
      outcome.best = best;
      outcome.bound = std::max(outcome.bound, bound);
      outcome.proven = status == "OPTIMAL";
      if (outcome.proven) {
        outcome.bound = best;
        outcome.timeToProof = seconds;
        if (seconds <= snapshot) {
          outcome.snapBest = best;
          outcome.snapBound = best;
        }
      }
    } else if (kind == "op") {
      std::size_t index = 0;
      solver::OperationTime time;
      words >> index >> time.machine >> time.start >> time.end;
      if (index < slotOf.size()) times[static_cast<std::size_t>(slotOf[index] - 1)] = time;
    }
  }
  return outcome;
}

Outcome run_vestra(const shop::ShopData& shop, bool linear, double limit, double snapshot,
                   const solver::Budget& budget, bool verbose, int& status) {
  Outcome outcome;
  solver::Options options;
  options.linear = linear;
  options.timeLimitSeconds = limit;
  options.budget = budget;
  int32_t lastBest = -1;
  options.progress = [&](const solver::Progress& progress) {
    if (verbose) {
      std::printf("  %6.2f s  best %d  bound %d  nodes %llu\n", progress.seconds, progress.best,
                  progress.bound, static_cast<unsigned long long>(progress.nodes));
    }
    if (progress.best >= 0 && progress.best != lastBest) {
      lastBest = progress.best;
      outcome.timeToBest = progress.seconds;
    }
    if (progress.seconds <= snapshot) {
      outcome.snapBest = progress.best;
      outcome.snapBound = progress.bound;
    }
  };
  const solver::Result result = solver::solve(shop, options);
  outcome.ran = true;
  outcome.best = result.hasSchedule ? result.quality : -1;
  outcome.bound = result.bound;
  outcome.proven = result.status == solver::Status::kOptimal;
  if (outcome.proven) outcome.timeToProof = result.seconds;
  if (result.seconds <= snapshot) {
    outcome.snapBest = outcome.best;
    outcome.snapBound = outcome.bound;
  }
  if (result.hasSchedule) {
    const auto faults = schedule_check::check_schedule(shop, result.schedule, engine::Unfinished{},
                                                       result.quality, linear);
    if (!faults.empty()) {
      std::printf("FAULT in vestra's schedule: %s\n", faults.front().c_str());
      status = 1;
    }
  }
  return outcome;
}

std::string cell(const Outcome& o, bool atLimit) {
  if (!o.ran) return "-";
  const int32_t best = atLimit ? o.best : o.snapBest;
  const int32_t bound = atLimit ? o.bound : o.snapBound;
  const bool proven = best >= 0 && best == bound;
  char text[64];
  std::snprintf(text, sizeof text, "%d/%d%s", best, bound, proven ? "*" : "");
  return text;
}

std::string times_text(const Outcome& o) {
  if (!o.ran) return "-";
  char text[64];
  if (o.timeToProof >= 0) {
    std::snprintf(text, sizeof text, "%.1f/%.1f", o.timeToBest, o.timeToProof);
  } else {
    std::snprintf(text, sizeof text, "%.1f/-", o.timeToBest);
  }
  return text;
}

std::string ratio(double a, double b) {
  if (a < 0 || b <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", a / b);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  double limit = 60;
  double snapshot = 10;
  std::vector<std::string> only;
  fs::path out = "solver_vs_cpsat";
  std::string node = "node";
  std::string script;
  bool cpsat = true;
  bool verbose = false;  // every progress report of vestra's solver
  bool tuning = false;   // the shops the solver is tuned on instead
  bool reuse = false;    // CP-SAT's answers of an earlier run in --out
  int randomRuns = 50000;
  solver::Budget budget;  // none: vestra has the time limit
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--limit" && hasValue) {
      limit = std::atof(argv[++i]);
    } else if (arg == "--snapshot" && hasValue) {
      snapshot = std::atof(argv[++i]);
    } else if (arg == "--rows" && hasValue) {
      only = split(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--node" && hasValue) {
      node = argv[++i];
    } else if (arg == "--script" && hasValue) {
      script = argv[++i];
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--reuse-cpsat") {
      reuse = true;
    } else if (arg == "--tune") {
      tuning = true;
    } else if (arg == "--random" && hasValue) {
      randomRuns = std::atoi(argv[++i]);
    } else if (arg == "--budget" && hasValue) {
      const std::vector<std::string> values = split(argv[++i]);
      budget.failures = values.empty() ? 0 : std::strtoull(values[0].c_str(), nullptr, 10);
      budget.warmStartRuns = values.size() > 1 ? std::atoi(values[1].c_str()) : 2000;
      if (budget.failures == 0 || budget.warmStartRuns < 0) {
        std::fprintf(stderr, "--budget needs FAILURES > 0 and RUNS >= 0\n");
        return 2;
      }
    } else if (arg == "--no-cpsat") {
      cpsat = false;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (cpsat && script.empty()) {
    std::fprintf(stderr, "--script cpsat_model.mjs is needed (or --no-cpsat)\n");
    return 2;
  }

  const Shop shops[] = {{"ft06", BENCH_FT06_SHOP, 55}, {"la01", BENCH_LA01_SHOP, 666}};
  const Due dues[] = {{"d70", 0.70}, {"d85", 0.85}, {"tw13", 0}};
  std::vector<Row> rows;
  std::map<std::string, shop::ShopData> tables;
  std::map<std::string, solver::ModelShop> models;
  const auto wanted = [&](const std::string& name) {
    return only.empty() || std::any_of(only.begin(), only.end(), [&](const std::string& o) {
             return name.find(o) != std::string::npos;
           });
  };
  const auto keep = [&](const std::string& shopName, const shop::ShopData& written) {
    write_shop(out / shopName, written);
    shop::ShopData reread{};
    shop::load_shop_files(reread, out / shopName);  // what vestra reads
    models[shopName] = solver::read_model(reread).shop;
    tables[shopName] = reread;
  };
  for (const bool linear : {true, false}) {
    if (!tuning) {
      for (const Shop& s : shops) {
        shop::ShopData loaded{};
        shop::load_shop_files(loaded, s.folder);
        for (const Due& due : dues) {
          const std::string shopName = std::string(s.name) + "_" + due.name;
          const std::string name = shopName + (linear ? " lin" : " quad");
          if (!wanted(name)) continue;
          if (tables.count(shopName) == 0)
            keep(shopName, with_dues(loaded, due, s.optimalMakespan));
          rows.push_back({name, shopName, linear, {}, {}, -1});
        }
      }
    }
    for (const RealShop& real : real_shops(tuning)) {
      const std::string name = real.name + (linear ? " lin" : " quad");
      if (!wanted(name)) continue;
      if (tables.count(real.name) == 0) {
        shop::ShopData loaded{};
        shop::load_shop_files(loaded, real.la01 ? BENCH_LA01_SHOP : BENCH_FT06_SHOP);
        const Due due{"", 0};
        shop::ShopData written = with_dues(loaded, due, 0, real.dueFactor);
        write_shop(out / real.name, written);
        write_machines(out / real.name, real.machines);
        shop::ShopData reread{};
        shop::load_shop_files(reread, out / real.name);
        const solver::ModelReading reading = solver::read_model(reread);
        if (reading.notModelled || reading.noSchedule) {
          std::fprintf(stderr, "%s is not a shop the solver models\n", real.name.c_str());
          return 2;
        }
        models[real.name] = reading.shop;
        tables[real.name] = reread;
      }
      rows.push_back({name, real.name, linear, {}, {}, -1});
    }
  }
  if (rows.empty()) {
    std::fprintf(stderr, "no row matches --rows\n");
    return 2;
  }

  int status = 0;
  if (cpsat) {
    std::string command = node + " --no-liftoff --no-wasm-lazy-compilation '" + script + "'";
    for (const Row& row : rows) {
      const fs::path problem = out / (row.shop + (row.linear ? "_lin" : "_quad") + ".json");
      std::ofstream(problem) << problem_json(models[row.shop], row.linear, limit);
      command += " '" + problem.string() + "'";
    }
    if (reuse) {
      std::printf("CP-SAT: the answers of an earlier run in %s\n", out.c_str());
    } else {
      std::printf("CP-SAT: %zu rows of at most %.0f s, after about a minute of compiling\n",
                  rows.size(), limit);
    }
    std::fflush(stdout);
    if (!reuse && std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "CP-SAT failed: %s\n", command.c_str());
      return 2;
    }
    for (Row& row : rows) {
      const fs::path answer = out / (row.shop + (row.linear ? "_lin" : "_quad") + ".out");
      const shop::ShopData& shop = tables[row.shop];
      std::vector<solver::OperationTime> times(static_cast<std::size_t>(shop.operations.count));
      row.cpsat = read_cpsat(answer, snapshot, models[row.shop], times);
      if (row.cpsat.best >= 0) {
        const shop::ShopData schedule = solver::write_schedule(shop, models[row.shop], times);
        const auto faults = schedule_check::check_schedule(shop, schedule, engine::Unfinished{},
                                                           row.cpsat.best, row.linear);
        if (!faults.empty()) {
          std::printf("%s: CP-SAT's schedule fails the check: %s\n", row.name.c_str(),
                      faults.front().c_str());
          status = 1;
        }
      }
    }
  }

  std::printf("\n%-16s | %-11s %-11s | %-11s %-10s %-11s %-10s | %-7s | %-6s %-6s %-6s %-6s %-6s\n",
              "row", "vestra@snap", "CP-SAT@snp", "vestra@lim", "t bst/prf", "CP-SAT@lim",
              "t bst/prf", "random", "v/C@s", "v/C", "v/rnd", "bnd/v", "t prf");
  for (Row& row : rows) {
    if (randomRuns > 0) {
      const solver::HeuristicBest random = solver::heuristic_best(
          tables[row.shop], models[row.shop], row.linear, randomRuns, [] { return true; });
      row.random = random.found ? random.quality : -1;
    }
    row.vestra = run_vestra(tables[row.shop], row.linear, limit, snapshot, budget, verbose, status);
    const Outcome& v = row.vestra;
    const Outcome& c = row.cpsat;
    std::printf("%-16s | %-11s %-11s | %-11s %-10s %-11s %-10s | %-7d | %-6s %-6s %-6s %-6s %-6s\n",
                row.name.c_str(), cell(v, false).c_str(), cell(c, false).c_str(),
                cell(v, true).c_str(), times_text(v).c_str(), cell(c, true).c_str(),
                times_text(c).c_str(), row.random, ratio(v.snapBest, c.snapBest).c_str(),
                ratio(v.best, c.best).c_str(), ratio(v.best, row.random).c_str(),
                v.best == 0 ? "1.00" : ratio(v.bound, v.best).c_str(),
                ratio(v.timeToProof, c.timeToProof).c_str());
    std::fflush(stdout);
    if (c.ran) {
      const bool disagree = (v.best >= 0 && v.best < c.bound) ||
                            (c.best >= 0 && c.best < v.bound) ||
                            (v.proven && c.proven && v.best != c.best);
      if (disagree) {
        std::printf("DISAGREEMENT on %s\n", row.name.c_str());
        status = 1;
      }
    }
  }
  std::printf(
      "\ncells: best/bound, * proven; times: to the best / to the proof, seconds; random: best "
      "of the rules and %d random runs; ratios: vestra / CP-SAT (best at the snapshot %.0f s, "
      "best at the limit %.0f s), vestra / random, vestra's bound / its best, time to proof "
      "vestra / CP-SAT\n",
      randomRuns, snapshot, limit);
  return status;
}
