// Token numbers of the special-expression lexer, shared by the lexer and the
// grammar (special_expr_grammar.y declares the same numbers and checks them
// against these at compile time).
//
// 0 ends the input; 256 is the parser's error token.  The gaps in the
// numbering are numbers that no token has.

#ifndef VELL_ENGINE_SPECIAL_SPECIAL_TOKENS_H_
#define VELL_ENGINE_SPECIAL_SPECIAL_TOKENS_H_

#include <cstdint>

namespace special_token {

inline constexpr int32_t kEnd = 0;
inline constexpr int32_t kError = 256;

// Keywords without a Korean text of their own.
inline constexpr int32_t kAfter = 258;
inline constexpr int32_t kTo = 259;
inline constexpr int32_t kOf = 260;
inline constexpr int32_t kThe = 261;

// Single characters.
inline constexpr int32_t kDollar = 262;  // $
inline constexpr int32_t kYen = 263;     // backslash, the won sign of the code page
inline constexpr int32_t kComma = 264;
inline constexpr int32_t kColon = 265;
inline constexpr int32_t kSlash = 266;
inline constexpr int32_t kDash = 267;
inline constexpr int32_t kApostrophe = 271;
inline constexpr int32_t kLeftBracket = 274;
inline constexpr int32_t kRightBracket = 275;
inline constexpr int32_t kBar = 276;

// Words.
inline constexpr int32_t kCapWord = 277;     // Smith
inline constexpr int32_t kInitial = 278;     // J.
inline constexpr int32_t kPrefixName = 279;  // McDonald, O'Brien
inline constexpr int32_t kCaps = 280;        // NASA (no rule takes it)

// Keywords.
inline constexpr int32_t kCentury = 281;
inline constexpr int32_t kEra = 282;
inline constexpr int32_t kReign = 283;
inline constexpr int32_t kYearRel = 284;
inline constexpr int32_t kDecades = 285;
inline constexpr int32_t kSeason = 286;
inline constexpr int32_t kMonth = 287;
inline constexpr int32_t kWeekday = 288;
inline constexpr int32_t kWeekRel = 289;
inline constexpr int32_t kDay = 290;
inline constexpr int32_t kNoon = 291;
inline constexpr int32_t kDayPart = 292;
inline constexpr int32_t kAmPm = 293;
inline constexpr int32_t kZone = 294;
inline constexpr int32_t kQuarter = 295;
inline constexpr int32_t kHalf = 296;
inline constexpr int32_t kPast = 297;
inline constexpr int32_t kOClock = 298;
inline constexpr int32_t kMinuteRel = 299;
inline constexpr int32_t kMid = 300;
inline constexpr int32_t kFiscal = 301;
inline constexpr int32_t kGnp = 302;
inline constexpr int32_t kBudget = 303;
inline constexpr int32_t kTheYear = 304;
inline constexpr int32_t kBefore = 305;
inline constexpr int32_t kOn = 306;

// Numbers (see the lexer for which number gives which token).
inline constexpr int32_t kNumBig = 307;
inline constexpr int32_t kNumHigh = 308;
inline constexpr int32_t kNumBigX = 309;
inline constexpr int32_t kNumF4 = 310;
inline constexpr int32_t kNumF100 = 311;
inline constexpr int32_t kNumF100X = 312;
inline constexpr int32_t kNumF20 = 313;
inline constexpr int32_t kNumF400 = 314;
inline constexpr int32_t kNum12 = 317;
inline constexpr int32_t kNum24 = 318;
inline constexpr int32_t kNum31 = 319;
inline constexpr int32_t kNumF20S = 320;
inline constexpr int32_t kNum59 = 321;
inline constexpr int32_t kNum99 = 322;
inline constexpr int32_t kNumYear = 323;
inline constexpr int32_t kNum0 = 324;
inline constexpr int32_t kNumF200 = 326;
inline constexpr int32_t kNumZero = 327;
inline constexpr int32_t kNumDot = 328;
inline constexpr int32_t kNumLetter = 329;

// Keywords of labels, sections, units, patents, addresses and names.
inline constexpr int32_t kLabel = 330;
inline constexpr int32_t kSection = 331;
inline constexpr int32_t kUnit = 332;
inline constexpr int32_t kPatent = 333;
inline constexpr int32_t kClaim = 334;
inline constexpr int32_t kCurrencySign = 335;  // a double-byte currency sign
inline constexpr int32_t kDollarTo = 336;
inline constexpr int32_t kFiled = 337;
inline constexpr int32_t kPercent = 338;   // "%", "percent"
inline constexpr int32_t kDuration = 339;  // "hours", "days", "years" ...
inline constexpr int32_t kCurrency = 340;  // "dollars", "euros", "yen" ...
inline constexpr int32_t kStreet = 341;
inline constexpr int32_t kBank = 342;    // no rule takes it
inline constexpr int32_t kBranch = 343;  // no rule takes it
inline constexpr int32_t kDegree = 346;
inline constexpr int32_t kTitle = 347;

}  // namespace special_token

#endif  // VELL_ENGINE_SPECIAL_SPECIAL_TOKENS_H_
