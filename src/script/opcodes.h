// opcodes.h: the instruction bytes of the compiled scenario, named once for the
// keyword table, the compiler, the interpreter's handler and operand-shape
// tables, and the tests.
#pragma once

#include <cstdint>

// Keywords compile to the opcode named after them; the comments mark those
// that come from elsewhere.
inline constexpr uint8_t kOpEndOfCode = 1;  // written once, after the last statement
inline constexpr uint8_t kOpVideoStart = 2;
inline constexpr uint8_t kOpVideoStartAnime = 3;
inline constexpr uint8_t kOpVideoEnd = 4;
inline constexpr uint8_t kOpGoto = 11;
inline constexpr uint8_t kOpGosub = 12;
inline constexpr uint8_t kOpReturn = 13;
inline constexpr uint8_t kOpSkipStop = 14;
inline constexpr uint8_t kOpSaveStatus = 20;
inline constexpr uint8_t kOpAutoSave = 21;
inline constexpr uint8_t kOpFlagAdd = 25;
inline constexpr uint8_t kOpFlagSub = 26;
inline constexpr uint8_t kOpFlagMul = 27;
inline constexpr uint8_t kOpFlagDiv = 28;
inline constexpr uint8_t kOpFlagExc = 29;
inline constexpr uint8_t kOpFlagSet = 30;
inline constexpr uint8_t kOpStringSet = 31;
inline constexpr uint8_t kOpS2SSet = 32;
inline constexpr uint8_t kOpS2SConnect = 33;
inline constexpr uint8_t kOpS2TextConnect = 34;
inline constexpr uint8_t kOpFlagRand = 35;
inline constexpr uint8_t kOpFlagCg = 36;
inline constexpr uint8_t kOpFlagCheck = 37;
inline constexpr uint8_t kOpFlagCheckGosub = 43;
inline constexpr uint8_t kOpF2FAdd = 49;
inline constexpr uint8_t kOpF2FSub = 50;
inline constexpr uint8_t kOpF2FMul = 51;
inline constexpr uint8_t kOpF2FDiv = 52;
inline constexpr uint8_t kOpF2FExc = 53;
inline constexpr uint8_t kOpF2FSet = 54;
inline constexpr uint8_t kOpF2FRand = 55;
inline constexpr uint8_t kOpF2FCheck = 56;
inline constexpr uint8_t kOpAlias = 64;  // an alias registered at run time; no statement writes it
inline constexpr uint8_t kOpCgFull = 70;
inline constexpr uint8_t kOpCgFullClear = 71;
inline constexpr uint8_t kOpCgMid = 72;
inline constexpr uint8_t kOpCgMidAuto = 73;
inline constexpr uint8_t kOpCgMidMove = 74;
inline constexpr uint8_t kOpCgMidXY = 75;
inline constexpr uint8_t kOpCgMidClear = 76;
inline constexpr uint8_t kOpEffect = 77;
inline constexpr uint8_t kOpCModeFlash = 78;
inline constexpr uint8_t kOpEffectFlash = 79;
inline constexpr uint8_t kOpEffectShake = 80;
inline constexpr uint8_t kOpEffectPattern = 81;
inline constexpr uint8_t kOpEffectScroll = 82;
inline constexpr uint8_t kOpEffectEnv = 83;
inline constexpr uint8_t kOpEffectEnvStop = 84;
inline constexpr uint8_t kOpEffectEnvStopNoCreate = 85;
inline constexpr uint8_t kOpColorFill = 86;
inline constexpr uint8_t kOpColorMode = 87;
inline constexpr uint8_t kOpEffectEnvLoadAlpha = 88;
inline constexpr uint8_t kOpMusicPlay = 90;
inline constexpr uint8_t kOpMusicStop = 91;
inline constexpr uint8_t kOpMusicStopFade = 92;
inline constexpr uint8_t kOpSoundEffectPlay = 93;
inline constexpr uint8_t kOpSoundEffectPlayLoop = 94;
inline constexpr uint8_t kOpSoundEffectPlayLoopStop = 95;
inline constexpr uint8_t kOpSoundEffectPlayLoopABCD = 96;
inline constexpr uint8_t kOpSoundEffectPlayLoopStopABCD = 97;
inline constexpr uint8_t kOpSoundEffectPlayLoopStopABCDALL = 98;
inline constexpr uint8_t kOpSoundEffectPitch = 99;
inline constexpr uint8_t kOpSoundEffectPitchDefault = 100;
inline constexpr uint8_t kOpSleep = 120;
inline constexpr uint8_t kOpAnimeFullOn = 121;
inline constexpr uint8_t kOpAnimeFullOff = 122;
inline constexpr uint8_t kOpAnimeMepachiOn = 123;
inline constexpr uint8_t kOpAnimeMepachiOff = 124;
inline constexpr uint8_t kOpAnimeKutiOn = 125;
inline constexpr uint8_t kOpAnimeKutiOff = 126;
inline constexpr uint8_t kOpFontSize = 127;
inline constexpr uint8_t kOpFontChange = 128;
inline constexpr uint8_t kOpFontSetName = 129;
inline constexpr uint8_t kOpFontReset = 130;
inline constexpr uint8_t kOpPlayCutMovie = 131;
inline constexpr uint8_t kOpPlayCutMovieLoop = 132;
inline constexpr uint8_t kOpPlayMovieRateSet = 133;
inline constexpr uint8_t kOpPlayMoviePause = 134;
inline constexpr uint8_t kOpReleaseMovie = 135;
inline constexpr uint8_t kOpAntiAliasSet = 138;
inline constexpr uint8_t kOpMessageWindowSet = 139;
inline constexpr uint8_t kOpSetMepachiTime = 140;
inline constexpr uint8_t kOpEventInit = 141;
inline constexpr uint8_t kOpEventSet = 142;
inline constexpr uint8_t kOpTimeGetTime = 143;
inline constexpr uint8_t kOpGetSEPPlayNow = 144;
inline constexpr uint8_t kOpLayerAuto = 150;  // the extended set's CgMidAuto
inline constexpr uint8_t kOpLayerAt = 151;    // the extended set's CgMid
inline constexpr uint8_t kOpTextInit = 170;
inline constexpr uint8_t kOpTextOutSet = 171;
inline constexpr uint8_t kOpTextOut = 172;
inline constexpr uint8_t kOpTextOutDefault = 173;
inline constexpr uint8_t kOpTextDraw = 174;
inline constexpr uint8_t kOpTextDrawDefault = 175;
inline constexpr uint8_t kOpTextDrawFlag = 176;
inline constexpr uint8_t kOpCgLoad = 177;
inline constexpr uint8_t kOpCgUnLoad = 178;
inline constexpr uint8_t kOpCgDrawInit = 179;
inline constexpr uint8_t kOpCgInitRect = 180;
inline constexpr uint8_t kOpCgDraw = 181;
inline constexpr uint8_t kOpCgShow = 182;
inline constexpr uint8_t kOpCgDrawKey = 183;
inline constexpr uint8_t kOpCgDrawColorDodge = 184;
inline constexpr uint8_t kOpCgDrawBlendPattern = 185;
inline constexpr uint8_t kOpDrawMessageWindow = 186;
inline constexpr uint8_t kOpSaveGetDate = 187;
inline constexpr uint8_t kOpSaveGetTitle = 188;
inline constexpr uint8_t kOpSaveGetMemo = 189;
inline constexpr uint8_t kOpConfigGetEffect = 190;
inline constexpr uint8_t kOpCtrlGet = 191;
inline constexpr uint8_t kOpSkipGet = 192;
inline constexpr uint8_t kOpMemoryLoad = 193;
inline constexpr uint8_t kOpSelectPlain = 200;  // a selection; understood, written by no statement
inline constexpr uint8_t kOpMapLoad = 201;
inline constexpr uint8_t kOpTavrinLoad = 202;
inline constexpr uint8_t kOpEventStart = 203;
inline constexpr uint8_t kOpKeyWaitMovie = 204;
inline constexpr uint8_t kOpKeyWait = 205;
inline constexpr uint8_t kOpSelect = 220;               // a selection as the compiler writes it
inline constexpr uint8_t kOpCase = 221;                 // one answer's case of a selection
inline constexpr uint8_t kOpMessageVoiceSpeaker = 250;  // a message line with voice and speaker
inline constexpr uint8_t kOpMessageSpeaker = 251;       // a message line with a speaker
inline constexpr uint8_t kOpMessageVoice = 252;         // a message line with a voice
inline constexpr uint8_t kOpMessage = 253;              // a message line alone
inline constexpr uint8_t kOpProgram = 255;

// FlagCheck, FlagCheckGosub and F2FCheck take one opcode per relation word:
// the first opcode plus the relation's offset.
inline constexpr int kRelationCount = 6;
inline constexpr uint8_t kOpFlagCheckLast = kOpFlagCheck + kRelationCount - 1;
inline constexpr uint8_t kOpFlagCheckGosubLast = kOpFlagCheckGosub + kRelationCount - 1;
inline constexpr uint8_t kOpF2FCheckLast = kOpF2FCheck + kRelationCount - 1;

// Opcodes from here on end a run and hand over to the game screen.
inline constexpr uint8_t kOpFirstHandOver = 200;
// What ScenarioVM::Step returns besides an opcode.
inline constexpr uint8_t kStepHandOver = 200;   // the instruction handed over to another screen
inline constexpr uint8_t kStepCaseFound = 222;  // a seek found its case
