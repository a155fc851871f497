#pragma once
// The shop check's Czech sentences, one function per kind of finding. Each
// returns windows-1250 bytes; the walk and the rules decide what is found,
// these only word it. Used by the check only.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shop::sentence {

// The layout.
std::string line_fault(std::string_view bytes, std::size_t pos, std::size_t width);
std::string shifted_to_the_end();
std::string shifted_one_record();
std::string shifted_records(int first, int last);
std::string past_limit(int limit, int unread);
std::string last_line_without_line_end(std::string_view content);
std::string last_line_short(std::string_view content, std::size_t length, std::size_t width);
std::string no_results_folder();

// Fields.
std::string not_digits(const char* name, std::string_view value);
std::string part_slot(std::string_view id, int slot, std::string_view expected);
std::string part_due_none();
std::string operation_deadline_none();
std::string start_not_zero(std::string_view start);

// References and chains.
std::string unknown_part(std::string_view id, const std::vector<int>& records);
std::string group_without_machine(std::string_view group, const std::vector<int>& records);
std::string chain_gap(std::string_view id, int previousRecord);
std::string first_number(std::string_view id, char opNo, std::string_view nextOp);
std::string repeated_number(std::string_view id, char opNo);
std::string unexpected_number(char opNo, char wanted);
std::string part_without_operations(std::string_view id);

// Machines and intervals.
std::string duplicate_machine(std::string_view name, int firstRecord);
std::string machine_without_interval(std::string_view name);
std::string interval_reversed(std::string_view from, std::string_view to, std::string_view name);
std::string interval_before(std::string_view from, std::string_view to, std::string_view name,
                            std::string_view beforeFrom, std::string_view beforeTo);
std::string interval_overlap(std::string_view from, std::string_view to, std::string_view name,
                             std::string_view beforeFrom, std::string_view beforeTo);
std::string unknown_machine(std::string_view name, const std::vector<int>& records);
std::string work_beyond_time(std::string_view group, long long work, long long time);

}  // namespace shop::sentence
