/*
 * Loads one publisher's legal texts and remembers the publisher, heights and language used. The
 * flavour choice ends in load(), which fills the public fields and then that private record;
 * followLanguage() compares the record with the current language and repeats the load when they
 * differ.
 */
#include "platform/privacy_policy_tool.h"

#include "engine/process_state.h"
#include "engine/resources.h"
#include "platform/sdk_manager.h"

// Defined here, beside their reset, so the reset is linked wherever the texts are.
std::string PrivacyPolicyTool::UserAgreementContent;
std::string PrivacyPolicyTool::PrivacyPolicyContent;
int PrivacyPolicyTool::UserAgreementHeight = 0;
int PrivacyPolicyTool::PrivacyPolicyHeight = 0;
std::string PrivacyPolicyTool::publisher_;
int PrivacyPolicyTool::userAgreementHeight_ = 0;
int PrivacyPolicyTool::privacyPolicyHeight_ = 0;
i18n::Language PrivacyPolicyTool::language_ = i18n::Language::Chinese;

void PrivacyPolicyTool::LoadUserAgreement() {
  LoadUserAgreement(Version::IsLarch(), Version::IsFenn(), Version::IsBrisk());
}

void PrivacyPolicyTool::LoadUserAgreement(bool isLarch, bool isFenn, bool isBrisk) {
  // Larch is tested first, so it wins when several switches are true. With none true nothing is
  // loaded and earlier texts stay.
  if (isLarch)
    LoadSolvaneContent();
  else if (isFenn || isBrisk)
    LoadTarnwickContent();
}

// The heights go with the publisher, not the language: the Chinese and English texts share them.
void PrivacyPolicyTool::LoadSolvaneContent() { load("Solvane", 16300, 18100); }
void PrivacyPolicyTool::LoadTarnwickContent() { load("Tarnwick", 16100, 3300); }

void PrivacyPolicyTool::load(const std::string& publisher, int userAgreementHeight, int privacyPolicyHeight) {
  const i18n::Language lang = i18n::language();
  const bool zh = lang == i18n::Language::Chinese;
  PrivacyPolicyContent = eng::Resources::text((zh ? "隐私政策_" : "Privacy_Policy_") + publisher);
  UserAgreementContent = eng::Resources::text((zh ? "用户协议_" : "User_Agreement_") + publisher);
  UserAgreementHeight = userAgreementHeight;
  PrivacyPolicyHeight = privacyPolicyHeight;
  // The record is written after both reads, so when a reload raises, language_ keeps its old value
  // and the next followLanguage() tries again.
  publisher_ = publisher;
  userAgreementHeight_ = userAgreementHeight;
  privacyPolicyHeight_ = privacyPolicyHeight;
  language_ = lang;
}

void PrivacyPolicyTool::followLanguage() {
  if (!publisher_.empty() && language_ != i18n::language())
    load(publisher_, userAgreementHeight_, privacyPolicyHeight_);
}

// Clearing publisher_ also makes followLanguage() do nothing until the next load.
void PrivacyPolicyTool::reset() {
  UserAgreementContent.clear();
  PrivacyPolicyContent.clear();
  UserAgreementHeight = 0;
  PrivacyPolicyHeight = 0;
  publisher_.clear();
  userAgreementHeight_ = privacyPolicyHeight_ = 0;
  language_ = i18n::Language::Chinese;
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"legal texts", eng::ResetStage::Platform, eng::Lifetime::Process, [] { PrivacyPolicyTool::reset(); }});
}  // namespace
