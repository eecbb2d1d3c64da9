#pragma once
// What the child hears, written as a speaker of each language would say it: the sentence that
// ends each exercise, the instructions of each exercise's steps, and the words of encouragement.
// Every number is written out in words (number_words.h).

#include <string>
#include <string_view>

#include "shell/language.h"

namespace game {

// The exercises, as the voice tells them apart (the screen "Rythmical" has three kinds).
enum class Exercise {
  AdditionTwo,
  AdditionThree,
  Subtraction,
  Comparison,
  Multiplication,
  Division,
  SkipCounting,               // jumps of one size from 0
  CountingFromStart,          // jumps from a chosen number, forwards or backwards
  CountingBackWithRemainder,  // jumps back from a chosen number, with what is left over
};

// The exercise opened under a screen's name; the screen "Rythmical" reads as SkipCounting.
Exercise ExerciseForScreen(std::string_view screenName);

namespace phrases {

// "üç artı dört eşittir yedi" / "three plus four is seven".
std::string Sum(Language language, int a, int b);
// "üç artı dört artı iki eşittir dokuz" / "three plus four plus two is nine".
std::string Sum(Language language, int a, int b, int c);
// "dokuz eksi üç eşittir altı" / "nine minus three is six".
std::string Difference(Language language, int minuend, int subtrahend);
// "yedi, dörtten büyüktür" / "seven is greater than four"; less than, equal to likewise.
std::string Comparison(Language language, int first, int second);
// "üç kere dört eşittir on iki" / "three times four is twelve": `groups` groups of `size`.
std::string Product(Language language, int groups, int size);
// "yirmi üç bölü beş eşittir dört, kalan üç" / "twenty-three divided by five is four, remainder
// three". The divisor is at least 1.
std::string Quotient(Language language, int dividend, int divisor);
// "yirmi üç bölü sıfır tanımsızdır" / "twenty-three divided by zero is undefined".
std::string DivisionByZero(Language language, int dividend);
// "dörder dörder saydık, yüze geldik" / "we counted in fours and reached one hundred".
std::string SkipCount(Language language, int step, int reached);
// "yirmiden başlayıp beşer beşer saydık, yüze geldik" / "we started at twenty, counted in fives
// and reached one hundred".
std::string CountFrom(Language language, int start, int step, int reached);
// "yirmi üçün içinde dört tane beş var, kalan üç" / "there are four fives in twenty-three, and
// three left over". The jump is at least 1.
std::string JumpsIn(Language language, int number, int jump);

// The instruction of an exercise's step (0 the first), "" past its last step. The fixed phrases
// are made once and kept, so that saying one again in a frame asks nothing of the heap.
const std::string& Instruction(Language language, Exercise exercise, int step);
// How many steps have an instruction.
int InstructionCount(Exercise exercise);
// One of a few short words of encouragement after a miss; `turn` picks which, in rotation.
const std::string& Encouragement(Language language, int turn);
int EncouragementCount();

}  // namespace phrases
}  // namespace game
