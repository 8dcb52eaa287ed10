/* The special-expression grammar: dates, times, years, amounts, numbers and
   number ranges, labelled and patent numbers, names with titles, street
   numbers.  Each rule's action writes the Korean text of its phrase; the
   first rule of e0 that is reduced ends the parse (special_parse.h).

   Rules carry their numbers (R(n)); the numbers 73, 74, 153, 157, 179 and
   195 are not used.  Rules 206-216 read "before", percentages, dates written
   month/day/year, durations, and currencies named by a word or a sign.

   Formats are written in UTF-8 and used in CP949 (KFMT).  $n is the text of
   the n-th symbol; for a keyword it is the keyword's Korean text.  The token
   count of every rule's value is the sum of the counts of its symbols (an
   error symbol counts none). */

%define api.pure full
%define api.prefix {special_}
%define api.value.type {SpecialValue}
%param {ParseContext* ctx}

/* The grammar has three shift/reduce and three reduce/reduce conflicts
   (around "0n" numbers, years with an apostrophe, and a day before "/");
   they resolve as yacc resolves them, shift over reduce and the earlier rule
   over the later, and the build runs bison with these warnings off. */

%code requires {
#include "engine/special/special_parse.h"
class ParseContext;
}

%code top {
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/special/special_tokens.h"
#include "platform/text_encoding.h"

#define YYINITDEPTH kSpecialParseDepth
#define YYMAXDEPTH kSpecialParseDepth
}

%code {
// What one parse works with: the lexer, the token log, the text pool, the
// class named last, the accepted value and the rules reduced.
class ParseContext {
 public:
  // Starts a parse over the tokens of |lexer|, logged in |log|.
  void Reset(SpecialLexer* lexer, SpecialTokenLog* log);

  int NextToken(SpecialValue* value);

  const char* Text(const SpecialValue& v) const { return pool_ + v.offset; }

  // Writes a text made with |format| as |out|'s, covering |count| tokens;
  // false (and the parse fails with status::kNoRoom) when it does not fit.
  bool Build(SpecialValue* out, int32_t count, const char* format, ...);

  // Reads hours and minutes (and seconds, when |seconds| is given) from the
  // text of |v|, each of at most two digits; false when they are not all
  // there.
  bool ReadTime(const SpecialValue& v, int* hours, int* minutes, int* seconds) const;

  void SetClass(int32_t c) { result_class_ = c; }
  void Accept(const SpecialValue& v) {
    accepted_ = true;
    value_ = v;
  }
  void Rule(int32_t n) {
    if (rule_count_ < kTraceSize) rules_[rule_count_] = n;
    ++rule_count_;
  }

  SpecialParseResult Result() const;
  int32_t Rules(int32_t* out, int32_t capacity) const;

 private:
  static constexpr int32_t kTraceSize = 256;

  // Stores |length| bytes of |text| and a NUL in the pool.
  bool Store(const char* text, int32_t length, SpecialValue* out);

  SpecialLexer* lexer_ = nullptr;
  SpecialTokenLog* log_ = nullptr;
  char pool_[kSpecialTextPoolSize];
  int32_t pool_used_ = 0;
  char scratch_[kMaxSpecialExprText + 2];
  int32_t result_class_ = 0;
  bool accepted_ = false;
  bool no_room_ = false;
  SpecialValue value_ = {0, 0, 0};
  int32_t rules_[kTraceSize];
  int32_t rule_count_ = 0;
};

namespace {

int special_lex(SPECIAL_STYPE* value, ParseContext* ctx) { return ctx->NextToken(value); }

// A syntax error is part of the grammar's work (error recovery); nothing is
// shown.
void special_error(ParseContext*, const char*) {}

}  // namespace

// A format typed in UTF-8, in CP949; converted once for each place it is
// written.
#define KFMT(utf8)                                                 \
  ([]() -> const char* {                                           \
    static const std::string converted = text_encoding::Cp949(utf8); \
    return converted.c_str();                                      \
  }())

#define T(v) ctx->Text(v)
#define K(v) ctx->Text(v)
#define R(n) ctx->Rule(n)
#define BUILD(out, count, ...)                                \
  do {                                                        \
    if (!ctx->Build(out, count, __VA_ARGS__)) YYABORT;        \
  } while (0)
}

/* Keywords without a text. */
%token AFTER 258 TO 259 OF 260 THE 261
/* Single characters. */
%token DOLLAR 262 YEN 263 COMMA 264 COLON 265 SLASH 266 DASH 267
%token APOSTROPHE 271 LBRACKET 274 RBRACKET 275 BAR 276
/* Words. */
%token CAPWORD 277 INITIAL 278 PREFIXNAME 279 CAPS 280
/* Keywords. */
%token CENTURY 281 ERA 282 REIGN 283 YEARREL 284 DECADES 285 SEASON 286
%token MONTH 287 WEEKDAY 288 WEEKREL 289 DAY 290 NOON 291 DAYPART 292
%token AMPM 293 ZONE 294 QUARTER 295 HALF 296 PAST 297 OCLOCK 298
%token MINUTEREL 299 MID 300 FISCAL 301 GNP 302 BUDGET 303 THEYEAR 304
%token BEFORE 305 ON 306
/* Numbers. */
%token NUMBIG 307 NUMHIGH 308 NUMBIGX 309 NUMF4 310 NUMF100 311 NUMF100X 312
%token NUMF20 313 NUMF400 314 NUM12 317 NUM24 318 NUM31 319 NUMF20S 320
%token NUM59 321 NUM99 322 NUMYEAR 323 NUM0 324 NUMF200 326 NUMZERO 327
%token NUMDOT 328 NUMLETTER 329
/* Labels, sections, units, patents, addresses, names. */
%token LABEL 330 SECTION 331 UNIT 332 PATENT 333 CLAIM 334 CURRENCYSIGN 335
%token DOLLARTO 336 FILED 337 PERCENT 338 DURATION 339 CURRENCY 340 STREET 341
%token BANK 342 BRANCH 343 DEGREE 346 TITLE 347

%start e0

%%

e0
  : e1                    { R(1); ctx->Accept($1); YYACCEPT; }
  | e20                   { R(2); ctx->Accept($1); YYACCEPT; }
  | e39                   { R(3); ctx->Accept($1); YYACCEPT; }
  | e21                   { R(4); ctx->SetClass(1305); ctx->Accept($1); YYACCEPT; }
  | LBRACKET              { R(5); ctx->SetClass(1301); ctx->Accept($1); YYACCEPT; }
  | RBRACKET              { R(6); ctx->SetClass(1302); ctx->Accept($1); YYACCEPT; }
  | BAR                   { R(7); ctx->SetClass(1303); ctx->Accept($1); YYACCEPT; }
  | error                 { R(8); YYABORT; }
  ;

e1
  : e2                    { R(9); }
  | e3                    { R(10); }
  | e4                    { R(11); }
  | MID DASH e4           { R(12); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s"), T($3), K($1));
                            ctx->SetClass(1103); }
  | e5                    { R(13); ctx->SetClass(1102); }
  ;

e2
  : e14                   { R(14); yyerrok; }
  | e14 error             { R(15); }
  | e14 e6                { R(16); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), T($1));
                            ctx->SetClass(1107); }
  | e14 WEEKDAY           { R(17); BUILD(&$$, $1.count + $2.count, KFMT("%s의 %s"), K($2), T($1)); }
  | e15                   { R(18); yyerrok; }
  | e15 e6                { R(19); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), T($1));
                            ctx->SetClass(1107); }
  | e15 WEEKDAY           { R(20); BUILD(&$$, $1.count + $2.count, KFMT("%s의 %s"), K($2), T($1)); }
  | NOON WEEKDAY          { R(21); BUILD(&$$, $1.count + $2.count, KFMT("%s의 %s"), K($2), K($1));
                            ctx->SetClass(1108); }
  | WEEKDAY DAYPART       { R(22); BUILD(&$$, $1.count + $2.count, KFMT("%s의 %s"), K($1), K($2));
                            ctx->SetClass(1108); }
  ;

e14
  : e19 e18               { R(23); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), T($1));
                            ctx->SetClass(1107); }
  | e32 AMPM              { R(24); BUILD(&$$, $1.count + $2.count, KFMT("%s %s시"), K($2), T($1));
                            ctx->SetClass(1107); }
  | e16 AMPM              { R(25); int h, m;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($1, &h, &m, nullptr))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분"), K($2), h, m);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($2), T($1));
                            ctx->SetClass(1110); }
  | e17 AMPM              { R(26); int h, m, s;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($1, &h, &m, &s))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분 %02d초"), K($2), h, m, s);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($2), T($1));
                            ctx->SetClass(1110); }
  | e16 ZONE              { R(27); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2));
                            ctx->SetClass(1110); }
  | e17 ZONE              { R(28); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2));
                            ctx->SetClass(1110); }
  | e16 AMPM ZONE         { R(29); int h, m;
                            int32_t c = $1.count + $2.count + $3.count;
                            if (ctx->ReadTime($1, &h, &m, nullptr))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분 %s"), K($2), h, m, K($3));
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($2), T($1));
                            ctx->SetClass(1110); }
  | e17 AMPM ZONE         { R(30); int h, m, s;
                            int32_t c = $1.count + $2.count + $3.count;
                            if (ctx->ReadTime($1, &h, &m, &s))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분 %02d초 %s"), K($2), h, m, s,
                                    K($3));
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($2), T($1));
                            ctx->SetClass(1110); }
  ;

e15
  : e16                   { R(31); ctx->SetClass(1111); }
  | e17                   { R(32); ctx->SetClass(1112); }
  | e16 error             { R(33); yyerrok; ctx->SetClass(1111); }
  | e17 error             { R(34); yyerrok; ctx->SetClass(1112); }
  | AMPM e16              { R(35); int h, m;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($2, &h, &m, nullptr))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분"), K($1), h, m);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($1), T($2));
                            ctx->SetClass(1110); }
  | AMPM e17              { R(36); int h, m, s;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($2, &h, &m, &s))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분 %02d초"), K($1), h, m, s);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($1), T($2));
                            ctx->SetClass(1110); }
  | AMPM e16 error        { R(37); int h, m;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($2, &h, &m, nullptr))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분"), K($1), h, m);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($1), T($2));
                            ctx->SetClass(1110); }
  | AMPM e17 error        { R(38); int h, m, s;
                            int32_t c = $1.count + $2.count;
                            if (ctx->ReadTime($2, &h, &m, &s))
                              BUILD(&$$, c, KFMT("%s %d시 %02d분 %02d초"), K($1), h, m, s);
                            else
                              BUILD(&$$, c, KFMT("%s %s"), K($1), T($2));
                            ctx->SetClass(1110); }
  ;

e16
  : e32 COLON e33         { R(39); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  | e32 COLON NUMZERO     { R(40); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  | NUMZERO COLON e33     { R(41); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  | NUMZERO COLON NUMZERO { R(42); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  ;

e17
  : e16 COLON e33         { R(43); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  | e16 COLON NUMZERO     { R(44); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s:%s"), T($1), T($3)); }
  ;

e18
  : e32                   { R(45); BUILD(&$$, $1.count, KFMT("%s시"), T($1)); }
  | e32 OCLOCK            { R(46); BUILD(&$$, $1.count + $2.count, KFMT("%s시"), T($1)); }
  ;

/* Minutes after or before the hour.  Rules 48-50 read "after"; "before"
   has rules 206-208 of its own. */
e19
  : e33 MINUTEREL         { R(47); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2)); }
  | HALF AFTER            { R(48); BUILD(&$$, $1.count + $2.count, KFMT("반")); }
  | QUARTER AFTER         { R(49); BUILD(&$$, $1.count + $2.count, KFMT("15분")); }
  | e33 AFTER             { R(50); BUILD(&$$, $1.count + $2.count, KFMT("%s분"), T($1)); }
  | HALF PAST             { R(51); BUILD(&$$, $1.count + $2.count, KFMT("반")); }
  | QUARTER PAST          { R(52); BUILD(&$$, $1.count + $2.count, KFMT("15분")); }
  | e33 PAST              { R(53); BUILD(&$$, $1.count + $2.count, KFMT("%s분"), T($1)); }
  | HALF OF               { R(54); BUILD(&$$, $1.count + $2.count, KFMT("30분전")); }
  | QUARTER OF            { R(55); BUILD(&$$, $1.count + $2.count, KFMT("15분전")); }
  | HALF TO               { R(56); BUILD(&$$, $1.count + $2.count, KFMT("30분전")); }
  | QUARTER TO            { R(57); BUILD(&$$, $1.count + $2.count, KFMT("15분전")); }
  | HALF BEFORE           { R(206); BUILD(&$$, $1.count + $2.count, KFMT("30분전")); }
  | QUARTER BEFORE        { R(207); BUILD(&$$, $1.count + $2.count, KFMT("15분전")); }
  | e33 BEFORE            { R(208); BUILD(&$$, $1.count + $2.count, KFMT("%s분전"), T($1)); }
  ;

e6
  : ON e3                 { R(58); BUILD(&$$, $1.count + $2.count, KFMT("%s의"), T($2)); }
  | COMMA e3              { R(59); $$ = $2; $$.count = $1.count + $2.count; }
  ;

e3
  : e8                    { R(60); yyerrok; }
  | e7 e8                 { R(61); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), T($1));
                            ctx->SetClass(1104); }
  | e7 WEEKREL            { R(62); BUILD(&$$, $1.count + $2.count, KFMT("%s의 %s"), K($2), T($1));
                            ctx->SetClass(1104); }
  | MID DASH MONTH        { R(63); BUILD(&$$, $1.count + $2.count + $3.count, KFMT("%s %s"), K($3), K($1));
                            ctx->SetClass(1105); }
  | e37 SLASH e34 SLASH e34
                          { R(64); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s/%s/%s"), T($1), T($3), T($5));
                            ctx->SetClass(1104); }
  | e34 SLASH e34 SLASH e11
                          { R(65); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s/%s/%s"), T($1), T($3), T($5));
                            ctx->SetClass(1104); }
  | e11 SLASH e34 SLASH e34
                          { R(66); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s/%s/%s"), T($1), T($3), T($5));
                            ctx->SetClass(1104); }
  | e34 SLASH e34 SLASH e36
                          { R(210); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                          KFMT("%s/%s/%s"), T($1), T($3), T($5));
                            ctx->SetClass(1104); }
  ;

e7
  : WEEKDAY COMMA         { R(67); $$.count = $1.count + $2.count; }
  | WEEKDAY               { R(68); }
  ;

/* Rules 73 and 74 are not used. */
e8
  : MONTH COMMA e13 e9    { R(69); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                         KFMT("%s %s %s일"), T($4), K($1), T($3));
                            ctx->SetClass(1104); }
  | MONTH COMMA e13 error { R(70); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s일"), K($1), T($3));
                            ctx->SetClass(1104); }
  | MONTH e13 e9          { R(71); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s %s일"), T($3), K($1), T($2));
                            ctx->SetClass(1104); }
  | MONTH e13 error       { R(72); BUILD(&$$, $1.count + $2.count, KFMT("%s %s일"), K($1), T($2));
                            ctx->SetClass(1104); }
  | e13 OF MONTH e9       { R(75); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                         KFMT("%s %s %s일"), T($4), K($3), T($1));
                            ctx->SetClass(1104); }
  | e13 OF MONTH error    { R(76); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s일"), K($3), T($1));
                            ctx->SetClass(1104); }
  | e13 DAY OF MONTH e9   { R(77); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s %s %s일"), T($5), K($4), T($1));
                            ctx->SetClass(1104); }
  | e13 DAY OF MONTH error
                          { R(78); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                         KFMT("%s %s일"), K($4), T($1));
                            ctx->SetClass(1104); }
  | e13 MONTH e9          { R(79); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s %s일"), T($3), K($2), T($1));
                            ctx->SetClass(1104); }
  | e13 MONTH error       { R(80); BUILD(&$$, $1.count + $2.count, KFMT("%s %s일"), K($2), T($1));
                            ctx->SetClass(1104); }
  | MONTH COMMA e13 e25 e13 e9
                          { R(81); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count + $6.count,
                                         KFMT("%s %s %s %s %s일"), T($6), K($1), T($3), T($4), T($5));
                            ctx->SetClass(1104); }
  | MONTH COMMA e13 e25 e13 error
                          { R(82); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s %s %s %s일"), K($1), T($3), T($4), T($5));
                            ctx->SetClass(1104); }
  | MONTH e13 e25 e13 e9  { R(83); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                         KFMT("%s %s %s %s %s일"), T($5), K($1), T($2), T($3), T($4));
                            ctx->SetClass(1104); }
  | MONTH e13 e25 e13 error
                          { R(84); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                         KFMT("%s %s %s %s일"), K($1), T($2), T($3), T($4));
                            ctx->SetClass(1104); }
  | MONTH e9              { R(85); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), K($1));
                            ctx->SetClass(1105); }
  | MONTH e25 MONTH e9    { R(86); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                         KFMT("%s %s %s %s"), T($4), K($1), T($2), K($3));
                            ctx->SetClass(1105); }
  ;

e9
  : %empty                { R(87); BUILD(&$$, 0, KFMT("")); }
  | e12                   { R(88); BUILD(&$$, $1.count, KFMT("%s년"), T($1)); }
  | COMMA e12             { R(89); BUILD(&$$, $1.count + $2.count, KFMT("%s년"), T($2)); }
  | OF e12                { R(90); BUILD(&$$, $1.count + $2.count, KFMT("%s년"), T($2)); }
  | YEARREL               { R(91); }
  ;

e11
  : APOSTROPHE e35        { R(92); BUILD(&$$, $1.count + $2.count, KFMT("'%s"), T($2));
                            ctx->SetClass(1212); }
  ;

e12
  : e11                   { R(93); }
  | e36                   { R(94); }
  ;

e13
  : e34                   { R(95); }
  | NUMF20S               { R(96); }
  ;

e4
  : THEYEAR e37 ERA       { R(97); BUILD(&$$, $1.count + $2.count + $3.count,
                                         KFMT("%s %s년"), K($3), T($2));
                            ctx->SetClass(1103); }
  | THEYEAR e37           { R(98); BUILD(&$$, $1.count + $2.count, KFMT("%s년"), T($2));
                            ctx->SetClass(1103); }
  | e37 ERA               { R(99); BUILD(&$$, $1.count + $2.count, KFMT("%s %s년"), K($2), T($1));
                            ctx->SetClass(1103); }
  | ERA e37               { R(100); BUILD(&$$, $1.count + $2.count, KFMT("%s %s년"), K($1), T($2));
                            ctx->SetClass(1103); }
  | REIGN e37             { R(101); BUILD(&$$, $1.count + $2.count, KFMT("%s %s년"), K($1), T($2));
                            ctx->SetClass(1103); }
  | e28 CENTURY           { R(102); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2));
                            ctx->SetClass(1103); }
  | THE e10               { R(103); BUILD(&$$, $1.count + $2.count, KFMT("%s년대"), T($2));
                            ctx->SetClass(1103); }
  | e10                   { R(104); BUILD(&$$, $1.count, KFMT("%s년대"), T($1));
                            ctx->SetClass(1103); }
  | e27 DECADES           { R(105); BUILD(&$$, $1.count + $2.count, KFMT("%s0년"), T($1));
                            ctx->SetClass(1103); }
  | e11                   { R(106); }
  | e11 e25 e11           { R(107); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3)); }
  | e12 SEASON            { R(108); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2));
                            ctx->SetClass(1103); }
  | e11 SEASON            { R(109); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), K($2));
                            ctx->SetClass(1103); }
  ;

e10
  : APOSTROPHE NUMF200    { R(110); $$ = $2; $$.count = $1.count + $2.count; }
  | NUMF200               { R(111); }
  ;

e5
  : FISCAL e12            { R(112); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), K($1)); }
  | e12 GNP               { R(113); BUILD(&$$, $1.count + $2.count, KFMT("%s년도 %s"), T($1), K($2)); }
  | THE e12 BUDGET        { R(114); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s년도 %s"), T($2), K($3)); }
  ;

e20
  : e26                   { R(115); }
  | e27                   { R(116); yyerrok; }
  | e28                   { R(117); ctx->SetClass(1201); }
  | e29                   { R(118); ctx->SetClass(1210); }
  | e30                   { R(119); ctx->SetClass(1207); }
  | e23                   { R(120); ctx->SetClass(1209); }
  | e22                   { R(121); ctx->SetClass(1209); }
  | NUMDOT                { R(122); ctx->SetClass(1206); }
  | e26 PERCENT           { R(209); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($1), K($2));
                            ctx->SetClass(1213); }
  | e26 DURATION          { R(211); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($1), K($2));
                            ctx->SetClass(1214); }
  | e27 DURATION          { R(212); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($1), K($2));
                            ctx->SetClass(1214); }
  ;

e30
  : DOLLAR e26            { R(123); BUILD(&$$, $1.count + $2.count, KFMT("%s달러"), T($2)); }
  | DOLLAR e27            { R(124); BUILD(&$$, $1.count + $2.count, KFMT("%s달러"), T($2)); }
  | YEN e26               { R(125); BUILD(&$$, $1.count + $2.count, KFMT("%s원"), T($2)); }
  | YEN e27               { R(126); BUILD(&$$, $1.count + $2.count, KFMT("%s원"), T($2)); }
  | e26 CURRENCY          { R(213); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($1), K($2)); }
  | e27 CURRENCY          { R(214); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($1), K($2)); }
  | CURRENCYSIGN e26      { R(215); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($2), K($1)); }
  | CURRENCYSIGN e27      { R(216); BUILD(&$$, $1.count + $2.count, KFMT("%s%s"), T($2), K($1)); }
  ;

e23
  : UNIT e24              { R(127); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), K($1)); }
  | SECTION e24           { R(128); BUILD(&$$, $1.count + $2.count, KFMT("제%s %s"), T($2), K($1)); }
  | LABEL e24             { R(129); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), K($1), T($2)); }
  ;

e22
  : PATENT e24            { R(130); BUILD(&$$, $1.count + $2.count, KFMT("%s %s호"), K($1), T($2)); }
  | PATENT e24 FILED e3   { R(131); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                          KFMT("%s에 %s의 %s%s호"), T($4), K($3), K($1), T($2)); }
  | PATENT e24 FILED ON e3
                          { R(132); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                          KFMT("%s에 %s의 %s%s호"), T($5), K($3), K($1), T($2)); }
  | e24 FILED e3          { R(133); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s에 %s의제 %s호"), T($3), K($2), T($1)); }
  | e24 FILED ON e3       { R(134); BUILD(&$$, $1.count + $2.count + $3.count + $4.count,
                                          KFMT("%s에 %s의제 %s호"), T($4), K($2), T($1)); }
  ;

e21
  : CLAIM e24             { R(135); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), K($1), T($2)); }
  ;

e24
  : e29                   { R(136); }
  | e26                   { R(137); }
  | e27                   { R(138); }
  | NUMZERO               { R(139); }
  | NUMLETTER             { R(140); }
  ;

e28
  : NUMF20                { R(141); }
  | NUMF20S               { R(142); }
  ;

e29
  : NUMF400               { R(143); }
  | NUMF400 error         { R(144); }
  | NUMZERO               { R(145); }
  | e29 e25 NUMF400       { R(146); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3)); }
  ;

e27
  : e38                   { R(147); yyerrok; }
  | NUMF100X              { R(148); ctx->SetClass(1211); }
  | e38 error             { R(149); }
  ;

/* Rule 153 is not used. */
e38
  : NUMHIGH               { R(150); ctx->SetClass(1203); }
  | NUMBIGX               { R(151); ctx->SetClass(1203); }
  | NUM0                  { R(152); ctx->SetClass(1204); }
  | e38 e25 NUMHIGH       { R(154); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3));
                            ctx->SetClass(1200); }
  | e38 e25 NUMBIGX       { R(155); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3));
                            ctx->SetClass(1200); }
  | e38 e25 NUM0          { R(156); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3));
                            ctx->SetClass(1204); }
  ;

/* Rule 157 is not used. */
e26
  : e31                   { R(158); }
  | e31 e25 e31           { R(159); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3)); }
  ;

e31
  : e37                   { R(160); }
  | e37 error             { R(161); }
  | NUMF4                 { R(162); ctx->SetClass(1200); }
  | NUMF4 error           { R(163); ctx->SetClass(1200); }
  | NUMF100               { R(164); ctx->SetClass(1211); }
  | NUMF100 error         { R(165); ctx->SetClass(1211); }
  | e37 NUMF100           { R(166); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), T($2));
                            ctx->SetClass(1211); }
  ;

e37
  : e35                   { R(167); }
  | e36                   { R(168); }
  | NUMBIG                { R(169); ctx->SetClass(1203); }
  ;

e36
  : NUMYEAR               { R(170); ctx->SetClass(1202); }
  ;

e35
  : e33                   { R(171); }
  | NUM99                 { R(172); ctx->SetClass(1203); }
  ;

e33
  : e34                   { R(173); }
  | NUM59                 { R(174); ctx->SetClass(1205); }
  ;

e34
  : e32                   { R(175); }
  | NUM31                 { R(176); ctx->SetClass(1205); }
  ;

/* Rule 179 is not used. */
e32
  : NUM12                 { R(177); ctx->SetClass(1204); }
  | NUM24                 { R(178); ctx->SetClass(1204); }
  ;

e25
  : DOLLARTO              { R(180); BUILD(&$$, $1.count, KFMT("∼")); }
  | DASH                  { R(181); }
  ;

e39
  : e42                   { R(182); }
  | e40                   { R(183); }
  ;

e42
  : e44                   { R(184); }
  | e45 e47               { R(185); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($2), T($1));
                            ctx->SetClass(1002); }
  | e45                   { R(186); ctx->SetClass(1002); }
  ;

e44
  : e43 COMMA e37 COMMA DEGREE
                          { R(187); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                          KFMT("%s (%s) %s"), T($1), T($3), K($5));
                            ctx->SetClass(1002); }
  | e43 COMMA DEGREE COMMA e37
                          { R(188); BUILD(&$$, $1.count + $2.count + $3.count + $4.count + $5.count,
                                          KFMT("%s %s (%s)"), T($1), K($3), T($5));
                            ctx->SetClass(1002); }
  | e43 COMMA DEGREE      { R(189); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s"), T($1), K($3));
                            ctx->SetClass(1002); }
  | e43 COMMA             { R(190); $$.count = $1.count + $2.count; }
  | e43                   { R(191); }
  ;

e43
  : e47                   { R(192); }
  ;

/* Rule 195 is not used. */
e45
  : DEGREE                { R(193); }
  | e46                   { R(194); }
  ;

e46
  : TITLE                 { R(196); }
  ;

e47
  : e48                   { R(197); ctx->SetClass(1003); }
  ;

e48
  : e49 e49 e50           { R(198); BUILD(&$$, $1.count + $2.count + $3.count,
                                          KFMT("%s %s %s"), T($1), T($2), T($3)); }
  | e49 e50               { R(199); BUILD(&$$, $1.count + $2.count, KFMT("%s %s"), T($1), T($2)); }
  ;

e49
  : INITIAL               { R(200); }
  | CAPWORD               { R(201); }
  ;

e50
  : CAPWORD               { R(202); }
  | PREFIXNAME            { R(203); }
  ;

e40
  : e41                   { R(204); ctx->SetClass(1001); }
  ;

e41
  : e28 STREET            { R(205); BUILD(&$$, $1.count + $2.count, KFMT("%s번가"), T($1)); }
  ;

%%

static_assert(AFTER == special_token::kAfter && TO == special_token::kTo &&
              THE == special_token::kThe && DOLLAR == special_token::kDollar &&
              APOSTROPHE == special_token::kApostrophe && BAR == special_token::kBar &&
              CAPWORD == special_token::kCapWord && CAPS == special_token::kCaps &&
              CENTURY == special_token::kCentury && BEFORE == special_token::kBefore &&
              ON == special_token::kOn && NUMBIG == special_token::kNumBig &&
              NUMF400 == special_token::kNumF400 && NUM12 == special_token::kNum12 &&
              NUMLETTER == special_token::kNumLetter && LABEL == special_token::kLabel &&
              DOLLARTO == special_token::kDollarTo && PERCENT == special_token::kPercent &&
              STREET == special_token::kStreet && TITLE == special_token::kTitle &&
              CURRENCYSIGN == special_token::kCurrencySign &&
              DURATION == special_token::kDuration && CURRENCY == special_token::kCurrency,
              "the grammar's token numbers are the lexer's");

int ParseContext::NextToken(SpecialValue* value) {
  *value = {0, 0, 0};
  if (log_->count >= kMaxExprTokens) return 0;
  SpecialToken t = lexer_->Next();
  if (t.token == 0) return 0;
  int32_t i = log_->count++;
  log_->token[i] = t.token;
  log_->end[i] = t.end;
  log_->flags[i] = t.flags;
  if (i == 0) {
    log_->first_keyword = t.keyword;
    bool fits = t.text_length <= static_cast<int32_t>(kMaxSpecialExprText);
    int32_t n = fits ? t.text_length : 0;
    std::memcpy(log_->first_text, t.text, n);
    log_->first_text[n] = '\0';
  }
  // A token whose text no longer fits ends the input; the parse cannot
  // accept an expression that holds it.
  if (!Store(t.text, t.text_length, value)) return 0;
  value->count = 1;
  return t.token;
}

bool ParseContext::Store(const char* text, int32_t length, SpecialValue* out) {
  if (length < 0 || length > static_cast<int32_t>(kMaxSpecialExprText) ||
      pool_used_ + length + 1 > kSpecialTextPoolSize) {
    no_room_ = true;
    return false;
  }
  std::memcpy(pool_ + pool_used_, text, length);
  pool_[pool_used_ + length] = '\0';
  out->offset = pool_used_;
  out->length = length;
  pool_used_ += length + 1;
  return true;
}

bool ParseContext::Build(SpecialValue* out, int32_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(scratch_, sizeof scratch_, format, args);
  va_end(args);
  if (n < 0 || n > static_cast<int>(kMaxSpecialExprText)) {
    no_room_ = true;
    return false;
  }
  if (!Store(scratch_, n, out)) return false;
  out->count = count;
  return true;
}

bool ParseContext::ReadTime(const SpecialValue& v, int* hours, int* minutes,
                            int* seconds) const {
  const char* text = Text(v);
  if (seconds == nullptr) return std::sscanf(text, "%2d:%2d", hours, minutes) == 2;
  return std::sscanf(text, "%2d:%2d:%2d", hours, minutes, seconds) == 3;
}

SpecialParseResult ParseContext::Result() const {
  SpecialParseResult r;
  r.accepted = accepted_ && !no_room_;
  r.status = no_room_ ? status::kNoRoom : 0;
  r.result_class = result_class_;
  if (r.accepted) {
    r.token_count = value_.count;
    r.text = Text(value_);
  }
  return r;
}

int32_t ParseContext::Rules(int32_t* out, int32_t capacity) const {
  int32_t n = rule_count_ < kTraceSize ? rule_count_ : kTraceSize;
  if (n > capacity) n = capacity;
  for (int32_t i = 0; i < n; ++i) out[i] = rules_[i];
  return n;
}

namespace {

// The engine runs one parse at a time; the context holds the result's text
// until the next parse.
ParseContext g_context;

}  // namespace

void ParseContext::Reset(SpecialLexer* lexer, SpecialTokenLog* log) {
  lexer_ = lexer;
  log_ = log;
  log_->count = 0;
  log_->first_keyword = false;
  log_->first_text[0] = '\0';
  pool_used_ = 0;
  result_class_ = 0;
  accepted_ = false;
  no_room_ = false;
  value_ = {0, 0, 0};
  rule_count_ = 0;
}

SpecialParseResult ParseSpecialExpr(SpecialLexer* lexer, SpecialTokenLog* log) {
  g_context.Reset(lexer, log);
  special_parse(&g_context);
  return g_context.Result();
}

int32_t LastSpecialExprRules(int32_t* rules, int32_t capacity) {
  if (rules == nullptr || capacity <= 0) return 0;
  return g_context.Rules(rules, capacity);
}
