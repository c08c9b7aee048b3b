// The game program's utterances (display/announce.h): one function for each
// kind of event, called where the event happens, beside its trace line where
// it has one. What the sighted player reads, as short plain sentences:
//
//   the opening          "Betting is open now! Balance 100 chips."
//   the keyboard commands "Keys: b to bet, m for the menu, c to buy chips, Esc to leave."
//   the pointer pick     "Click a spot to bet, the spin box to spin, ..."
//   the bet field        "Bet number?"; refused: "181 is no bet: the bets are 1 to 180."
//   the stake field      "Bet 44, 21 to 40. Chips?"
//   the pointer stake    "Bet 142, carre 6, 7, 10 and 11. More chips, yes or no?",
//                        "How many?"
//   a typed digit        "4"; Backspace: "Backspace, 1" or "Backspace, empty"
//   a bet placed         "Bet 44, 21 to 40, 5 chips." and the new balance
//   a bet refused        "Error! You don't have enough chips to cover this bet:
//                        60 asked, 50 left. Press a key."; "No bet: the table
//                        holds 100 bets a spin."
//   the spin             "Spinning.", then "17, GREEN." (0 and 00 as the table
//                        shows them), each winning bet ("Bet 17, number 17,
//                        5 chips, pays 200."), "No win.", and the balance
//   the balance          "Balance 95 chips." whenever it changes
//   the chip bank        "Chips remaining: 100. Want to buy more chips, yes or no?",
//                        "Chips to buy, up to 9999?"
//   the questions        "Play again, yes or no?", "Exit from Vantorel, yes or no?",
//                        "Bye! Bye!"
//   the menu             its highlighted item (display/listmenu.cpp), "Menu closed."
//   the charts           the charts menu, and each chart as its list of bet
//                        numbers with what each covers
//   the screens          the about, odds and information screens' text
//   the closing notice   its text
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace vnt {

// What a bet covers, in the words of the layout: "17", "00", "0 and 00",
// "1, 2, 5 and 6", "1 to 8", "1 to 10", "1", "1 and 2" (columns), "GREEN",
// "1 to 20", "odd". Empty for a number that is no bet.
std::string betCovers(int bet);
// The bet's name: its kind and what it covers ("number 17", "pair 6 and
// 10", "trio 0, 1 and 2", "quatre 1, 2, 3 and 4", "carre 1, 2, 5 and 6",
// "huit 1 to 8", "dizaine 1 to 10", "column 1", "columns 1 and 2",
// "special 0 and 00"); the even chances by what they cover alone
// ("GREEN", "YELLOW", "1 to 20", "21 to 40", "odd", "even").
std::string betName(int bet);
// "Bet 44, 21 to 40".
std::string betTitle(int bet);

void sayBettingOpen(GameProgram& g);
// The balance, always; and (for the status panel) only when it is not the
// one said last, and not while a spin settles its bets.
void sayBalance(GameProgram& g);
void sayBalanceIfChanged(GameProgram& g);

void sayCommands(GameProgram& g);
void sayPointerPick(GameProgram& g);
void sayBetPrompt(GameProgram& g);
void sayNoSuchBet(GameProgram& g, long value);
void sayStakePrompt(GameProgram& g, int bet);
void sayMoreChips(GameProgram& g, int bet);
void sayHowMany(GameProgram& g);
void sayNotEnoughChips(GameProgram& g, long stake);
void sayBetPlaced(GameProgram& g, int bet, long stake);
void sayTableFull(GameProgram& g);

void saySpinning(GameProgram& g);
void sayOutcome(GameProgram& g, int outcome);
// Each winning placed bet with what it pays, or "No win." when bets were
// placed and none won; the balance follows when the settlement is done.
void sayWinningBets(GameProgram& g);

void sayChipBank(GameProgram& g);
void sayChipsToBuy(GameProgram& g);

void sayPlayAgain(GameProgram& g);
void sayExitQuestion(GameProgram& g);
void sayBye(GameProgram& g);
void sayMenuClosed(GameProgram& g);

// The charts menu; a chart (1 to 4) as its list; a key that chooses none.
void sayChartsMenu(GameProgram& g);
void sayChart(GameProgram& g, int choice);
void sayNoSuchChart(GameProgram& g);
// The bets a chart labels, in the order it draws them.
std::vector<int> chartBets(int choice);

// A screen that waits for a key: its title and lines, then "Press a key."
// `list` says each line on its own (the odds), else they run as one text.
void sayScreen(GameProgram& g, std::string_view title, const std::vector<std::string_view>& lines,
               bool list);
void sayClosingNotice(GameProgram& g, const std::vector<std::string_view>& lines);

}  // namespace vnt
