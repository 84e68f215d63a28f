/*
 * String constants for one leaderboard and sixteen achievements, fixed at compile time. They are
 * views of literals, so they stay valid for the whole run and can be passed around without
 * copying.
 */
#pragma once
#include <string_view>

namespace game {

// Identifiers the game-services platform issued for this game. Achievement reports take theirs from the
// achievement table's ServiceID column; these are the same values, kept for reference and tools.
struct GameServiceIds {
    // GameServicesManager opens the leaderboard with this id and sets its title under the same id;
    // the two uses must agree for the title to belong to the board shown.
    static constexpr std::string_view leaderboard_total_salary = "leaderboard_total_salary";

    // The number has two digits: an id put together from 1 needs "01", not "1".
    static constexpr std::string_view achievement_stage_01 = "achievement_stage_01";
    static constexpr std::string_view achievement_stage_02 = "achievement_stage_02";
    static constexpr std::string_view achievement_stage_03 = "achievement_stage_03";
    static constexpr std::string_view achievement_stage_04 = "achievement_stage_04";
    static constexpr std::string_view achievement_stage_05 = "achievement_stage_05";
    static constexpr std::string_view achievement_stage_06 = "achievement_stage_06";
    static constexpr std::string_view achievement_stage_07 = "achievement_stage_07";
    static constexpr std::string_view achievement_stage_08 = "achievement_stage_08";
    static constexpr std::string_view achievement_stage_09 = "achievement_stage_09";
    static constexpr std::string_view achievement_stage_10 = "achievement_stage_10";
    static constexpr std::string_view achievement_stage_11 = "achievement_stage_11";
    // The numbers in these groups have gaps, 03 is followed by 05, so the ids cannot be counted
    // through.
    static constexpr std::string_view achievement_apology_03 = "achievement_apology_03";
    static constexpr std::string_view achievement_apology_05 = "achievement_apology_05";
    static constexpr std::string_view achievement_friend_02 = "achievement_friend_02";
    static constexpr std::string_view achievement_friend_05 = "achievement_friend_05";
    static constexpr std::string_view achievement_payment_01 = "achievement_payment_01";
};

}  // namespace game
