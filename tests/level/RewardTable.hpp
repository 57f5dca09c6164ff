#pragma once
// What a completed level pays, the same in both modes.
#include <tuple>

namespace sc::test {

// Level, level reward, time reward.
inline constexpr std::tuple<int, int, int> kRewards[] = {
    {1, 550, 230},   {2, 600, 260},   {3, 700, 290},   {4, 750, 320},   {5, 850, 350},
    {6, 900, 380},   {7, 1000, 410},  {8, 1050, 440},  {9, 1150, 470},  {10, 1200, 500},
    {11, 1300, 530}, {12, 1350, 560}, {13, 1450, 590}, {14, 1500, 620}, {15, 1600, 650},
    {16, 1650, 680}, {17, 1750, 710}, {18, 1800, 740}, {19, 1900, 770}, {20, 1950, 800},
};

}  // namespace sc::test
