#pragma once
// The two legal texts of this build's publisher in the player's language, read at start-up from
// the text assets "隐私政策_<publisher>" and "用户协议_<publisher>" (Chinese) or
// "Privacy_Policy_<publisher>" and "User_Agreement_<publisher>" (English), with the height (in
// canvas units) of the scrolled text area each needs in its panel. After a language change the
// next followLanguage() reads them again.
#include <string>

#include "framework/text_table.h"

struct PrivacyPolicyTool {
  static std::string UserAgreementContent;
  static std::string PrivacyPolicyContent;
  static int UserAgreementHeight;
  static int PrivacyPolicyHeight;

  /// Picks the publisher by build flavour: Larch reads the Solvane texts, Fenn and Brisk (the
  /// shipped flavour) the Tarnwick texts; any other flavour leaves both texts empty.
  static void LoadUserAgreement();
  /// The same choice for the given flavour switches.
  static void LoadUserAgreement(bool isLarch, bool isFenn, bool isBrisk);
  /// Each reads its publisher's privacy policy, then its user agreement, then sets both
  /// heights. A missing asset raises an error there; what was not set yet keeps its value.
  static void LoadSolvaneContent();
  static void LoadTarnwickContent();

  /// Reads the texts again when the language shown now is not the one they were read in.
  static void followLanguage();

  /// Back to the start-up state (tests).
  static void reset();

 private:
  static void load(const std::string& publisher, int userAgreementHeight, int privacyPolicyHeight);
  static std::string publisher_;
  static int userAgreementHeight_, privacyPolicyHeight_;
  static i18n::Language language_;
};
