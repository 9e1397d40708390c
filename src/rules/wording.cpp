// The wording table as data (rows by versions) and the mapping from locale names to versions.
#include "rules/wording.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Columns follow the Language enum. Rows 14 and 28 are picture resource names, not shown texts.
constexpr std::array<std::array<std::string_view, kLanguageCount>, kWordingRows> kTable{{
    /*  0 */ {"Hints", "提示", "提示", "Indices", "Hinweise", "ヒント", "힌트", "Dicas", "Подсказки", "Pistas"},
    /*  1 */ {"Level", "关卡", "關卡", "Niveau", "Level", "レベル", "레벨", "Nível", "Уровень", "Nivel"},
    /*  2 */
    {"Continue", "继续", "繼續", "Continuer", "Fortsetzen", "続ける", "계속", "Continuar", "Продолжить", "Continuar"},
    /*  3 */
    {"Restart", "重新开始", "重新開始", "Recommencer", "Neu starten", "やり直す", "다시 시작", "Reiniciar", "Заново",
     "Reiniciar"},
    /*  4 */ {"Back", "返回", "返回", "Retour", "Zurück", "戻る", "뒤로", "Voltar", "Назад", "Atrás"},
    /*  5 */
    {"Select Pack", "选择等级", "選擇等級", "Choisir un Pack", "Wählen Pack", "パックを選ぶ", "택하다 팩을",
     "Selecionar Pacote", "Выберите пакет", "Selecto Paquete"},
    /*  6 */
    {"Select Level", "选择关卡", "選擇關卡", "Choisir le niveau", "Wählen Stufe", "レベルを選ぶ", "택하다 무대",
     "Selecionar Nível", "Выберите уровень", "Selecto Nivel"},
    /*  7 */ {"Sound", "音效", "音效", "Son", "Ton", "サウンド", "소리", "Som", "Звук", "Sonido"},
    /*  8 */
    {"Loading", "加载中", "載入中", "Chargement", "Wird geladen", "読み込み中", "불러오는 중", "Carregando", "Загрузка",
     "Cargando"},
    /*  9 */
    {"Locked", "未解锁", "未解鎖", "Verrouillé", "Gesperrt", "ロック中", "잠김", "Bloqueado", "Заблокировано",
     "Bloqueado"},
    /* 10 */
    {"Watch a video to earn 1 hint?", "观看视频来赚取一个提示?", "觀看視频來賺取一個提示?",
     "Regarder une vidéo pour gagner 1 allusion?", "Sieh dir ein Video an, um 1 Hinweis zu verdienen?",
     "ヒントを得るためにビデオを見る？", "힌트를 얻기 위해 비디오를 시청하나요?",
     "Assista a um vídeo para ganhar 1 dica?", "Посмотрите видео, чтобы заработать 1 Подсказка?",
     "Ver un video para ganar 1 insinuación?"},
    /* 11 */
    {"Completed", "已完成", "已完成", "Terminé", "Abgeschlossen", "クリア", "완료", "Concluído", "Пройдено",
     "Completado"},
    /* 12 */ {"English", "中文", "中文", "français", "Deutsche", "日本語", "한국어", "Português", "русский", "Español"},
    /* 13 */ {"Next", "下一关", "下一關", "Suivant", "Nächste", "次へ", "다음", "Próximo", "Далее", "Siguiente"},
    /* 14 */
    {"English-Auto-Solving", "ChineseCN-Auto-Solving", "Chinese-Auto-Solving", "French-Auto-Solving",
     "German-Auto-Solving", "Japanese-Auto-Solving", "Korean-Auto-Solving", "Portuguese-Auto-Solving",
     "Russian-Auto-Solving", "Spanish-Auto-Solving"},
    /* 15 */ {"Needs", "需要", "需要", "Besoin", "Brauche", "要る", "요하다", "Necessitar", "нуждаться", "Necesitar"},
    /* 16 */ {"Spend", "使用", "使用", "Dépenser", "Aufwenden", "使う", "쓰다", "Gastar", "расходовать", "Gastar"},
    /* 17 */
    {"Watch video", "观看视频", "觀看影片", "Regarder la vidéo", "Video ansehen", "動画を見る", "동영상 보기",
     "Assistir ao vídeo", "Смотреть видео", "Ver video"},
    /* 18 */ {"Close", "关闭", "關閉", "Fermer", "Schließen", "閉じる", "닫기", "Fechar", "Закрыть", "Cerrar"},
    /* 19 */ {"Start", "开始游戏", "開始遊戲", "Début", "Anfang", "開始", "스타트", "Começar", "Начало", "comienzo"},
    /* 20 */ {"Practice", "练習", "練習", "Pratique", "Praxis", "練習", "연습", "Prática", "Практика", "Práctica"},
    /* 21 */ {"Entrance", "入门", "入門", "Entrée", "Eingang", "入門", "소개", "Entrada", "вход", "Entrada"},
    /* 22 */ {"Easy", "简单", "簡單", "Facile", "Einfach", "簡単", "쉬운", "Fácil", "Легкий", "Fácil"},
    /* 23 */ {"Medium", "中等", "中等", "Moyen", "Medium", "中等", "중간", "Médio", "средний", "Medio"},
    /* 24 */ {"Hard", "困难", "困難", "Difficile", "Hart", "困難", "어려운", "Difícil", "трудный", "Difícil"},
    /* 25 */ {"Extreme", "极限", "極限", "Extrême", "Extrem", "限界", "제한", "Extremo", "предел", "Extremo"},
    /* 26 */
    {"You have to connect all road puzzles", "你必须连接所有的道路拼图", "你必須連接所有的道路拼圖",
     "Vous devez connecter tous les puzzles de la route", "Du musst alle Straßenpuzzles anschließen",
     "すべての道路パズルを接続する必要があります", "모든 도로 퍼즐을 연결해야합니다",
     "Você tem que conectar todos os puzzles de estrada", "Вы должны соединить все дороги головоломки",
     "Tienes que conectar todos los rompecabezas de la carretera"},
    /* 27 */
    {"Show Path ?", "显示路径 ?", "顯示路徑 ?", "Afficher le chemin ?", "Pfad anzeigen ?", "パスを表示 ?",
     "경로 표시 ?", "Mostrar caminho ?", "Показать путь ?", "Mostrar ruta ?"},
    /* 28 */
    {"LevelComplete", "LevelComplete_ChineseCN", "LevelComplete_ChineseTW", "LevelComplete_French",
     "LevelComplete_German", "LevelComplete_Japanese", "LevelComplete_Korean", "LevelComplete_Portuguese",
     "LevelComplete_Russian", "LevelComplete_Spanish"},
    /* 29 */
    {"Trottaway", "Trottaway", "Trottaway", "Trottaway", "Trottaway", "Trottaway", "Trottaway", "Trottaway",
     "Trottaway", "Trottaway"},
    /* 30 */
    {"Daily", "每日", "每日", "Du jour", "Täglich", "今日の一問", "오늘의 퍼즐", "Diário", "Уровень дня", "Diario"},
    /* 31 */ {"Streak", "连续", "連續", "Série", "Serie", "連続", "연속", "Sequência", "Серия", "Racha"},
    /* 32 */ {"Best", "最佳", "最佳", "Record", "Rekord", "最高", "최고", "Recorde", "Рекорд", "Récord"},
    /* 33 */ {"More", "更多", "更多", "Plus", "Mehr", "もっと", "더 보기", "Mais", "Ещё", "Más"},
    /* 34 */
    {"Endless", "无尽", "無盡", "Sans fin", "Endlos", "エンドレス", "무한", "Sem fim", "Бесконечно", "Sin fin"},
}};

// Our own message for a level the play screen cannot build; columns as in the table.
constexpr std::array<std::string_view, kLanguageCount> kLevelMissing{
    {"This level cannot be played", "此关卡无法游玩", "此關卡無法遊玩", "Ce niveau ne peut pas être joué",
     "Dieses Level kann nicht gespielt werden", "このレベルは遊べません", "이 레벨은 플레이할 수 없습니다",
     "Este nível não pode ser jogado", "Этот уровень нельзя пройти", "Este nivel no se puede jugar"}};

// Our own message for a tap that asks for a video (to earn a hint) while none is ready.
constexpr std::array<std::string_view, kLanguageCount> kNoVideo{
    {"No video is ready yet. Try again in a moment.", "视频还没准备好，请稍后再试。", "影片還沒準備好，請稍後再試。",
     "Aucune vidéo n'est encore prête. Réessayez dans un instant.",
     "Noch kein Video bereit. Versuch es gleich noch einmal.", "動画はまだ準備中です。少し待ってもう一度どうぞ。",
     "아직 준비된 동영상이 없습니다. 잠시 후 다시 시도하세요.",
     "Nenhum vídeo pronto ainda. Tente de novo daqui a pouco.", "Видео пока не готово. Попробуйте чуть позже.",
     "Todavía no hay ningún video listo. Inténtalo de nuevo en un momento."}};

// Our own ending, after the last level of the last pack.
constexpr std::array<std::string_view, kLanguageCount> kAllPacks{
    {"You reached the end of all six packs!", "你已走完全部六个关卡包！", "你已走完全部六個關卡包！",
     "Vous êtes arrivé au bout des six packs !", "Du hast das Ende aller sechs Pakete erreicht!",
     "全6パックの最後までたどり着きました！", "6개 팩을 모두 끝까지 마쳤어요!", "Você chegou ao fim dos seis pacotes!",
     "Вы дошли до конца всех шести наборов!", "¡Has llegado al final de los seis paquetes!"}};

// Our own ending after the last level of the last pack while levels are still to be completed; the count follows.
constexpr std::array<std::string_view, kLanguageCount> kLastLevel{
    {"You reached the very last level!", "你已来到最后一关！", "你已來到最後一關！",
     "Vous avez atteint le tout dernier niveau !", "Du hast das allerletzte Level erreicht!",
     "最後のレベルにたどり着きました！", "마지막 레벨에 도착했어요!", "Você chegou ao último nível!",
     "Вы дошли до самого последнего уровня!", "¡Has llegado al último nivel!"}};

// Our own message for a save that could not be written.
constexpr std::array<std::string_view, kLanguageCount> kSaveFailed{
    {"Progress could not be saved", "进度无法保存", "進度無法儲存", "La progression n'a pas pu être enregistrée",
     "Der Fortschritt konnte nicht gespeichert werden", "進行状況を保存できませんでした",
     "진행 상황을 저장할 수 없습니다", "Não foi possível salvar o progresso", "Не удалось сохранить прогресс",
     "No se pudo guardar el progreso"}};

// Our own notice, on the browser's start screen, that the browser keeps no progress (storage refused or full).
// The page draws it with the browser's fonts, so it is not among the texts the game's font must hold.
constexpr std::array<std::string_view, kLanguageCount> kProgressNotKept{
    {"This browser is not keeping your progress: it will be lost when the page closes.",
     "此浏览器没有保存你的进度：关闭页面后进度会丢失。", "此瀏覽器沒有保存你的進度：關閉頁面後進度會遺失。",
     "Ce navigateur ne garde pas votre progression : elle sera perdue à la fermeture de la page.",
     "Dieser Browser speichert deinen Fortschritt nicht: Er geht verloren, wenn die Seite geschlossen wird.",
     "このブラウザーは進行状況を保存していません。ページを閉じると失われます。",
     "이 브라우저는 진행 상황을 저장하지 않습니다. 페이지를 닫으면 사라집니다.",
     "Este navegador não está guardando o seu progresso: ele será perdido quando a página fechar.",
     "Этот браузер не сохраняет ваш прогресс: он пропадёт, когда страница закроется.",
     "Este navegador no está guardando tu progreso: se perderá al cerrar la página."}};

// Our own texts beside the table, each in every version.
constexpr std::array<const std::array<std::string_view, kLanguageCount>*, 5> kOwnTexts{&kLevelMissing, &kNoVideo,
                                                                                       &kAllPacks, &kLastLevel,
                                                                                       &kSaveFailed};

// Each version's name in its own script, for the choice of language; every face draws all of them.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames{
    {"English", "简体中文", "繁體中文", "Français", "Deutsch", "日本語", "한국어", "Português", "Русский", "Español"}};

// The locale name each version is chosen by (what the save keeps and --lang takes).
constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes{
    {"en", "zh_CN", "zh_TW", "fr", "de", "ja", "ko", "pt", "ru", "es"}};

// Breaks a locale name into lowercase parts: "zh_Hant-TW.UTF-8" gives "zh", "hant", "tw". The list
// begins with one empty part, so parts[0] exists even for an empty name and callers may read it
// unchecked.
std::vector<std::string> splitLocale(std::string_view locale) {
  std::vector<std::string> parts(1);
  for (char c : locale) {
    if (c == '.' || c == '@') break;  // encoding and modifier say nothing about the language
    if (c == '_' || c == '-') {
      parts.emplace_back();
    } else {
      // Only A to Z are changed, by arithmetic, so the result does not depend on the C library's
      // current locale. The comparisons further down are all against lowercase codes.
      parts.back() += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return parts;
}

// Script subtags decide first (zh_Hant_CN is traditional); without one, the region does.
Language chineseVersion(const std::vector<std::string>& parts) {
  // The whole list is searched for a script before any region is looked at, so the order of the
  // parts does not let a region win. The language part "zh" is scanned too, but equals none of the
  // tags.
  for (const auto& part : parts) {
    if (part == "hant") return Language::ChineseTraditional;
    if (part == "hans") return Language::ChineseSimplified;
  }
  for (const auto& part : parts)
    if (part == "tw" || part == "hk" || part == "mo") return Language::ChineseTraditional;
  // A plain "zh", or a region not named above such as "zh_SG", ends here.
  return Language::ChineseSimplified;
}

// Byte length of the UTF-8 sequence that starts with lead.
std::size_t sequenceLength(unsigned char lead) {
  // Each test is only a lower bound, so they must run from the highest down. The lead byte 0xE3 of
  // "ヒ" fails the first, passes the second and gives 3. Bytes below 0xC0 count as 1, so a scan
  // that adds this length moves forward on whatever byte it meets.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// Finds the wording version for a locale name, or nothing when its language has none. Keeping
// "nothing" apart from English is what lets localeFromVariables pass over an unsupported entry and
// try the next one. Outside Chinese the region is ignored: "pt_BR" and "pt_PT" both give
// Portuguese.
std::optional<Language> versionOfLocale(std::string_view locale) {
  struct Code {
    std::string_view code;
    Language language;
  };
  static constexpr std::array<Code, 8> kCodes{{{"en", Language::English},
                                               {"fr", Language::French},
                                               {"de", Language::German},
                                               {"ja", Language::Japanese},
                                               {"ko", Language::Korean},
                                               {"pt", Language::Portuguese},
                                               {"ru", Language::Russian},
                                               {"es", Language::Spanish}}};
  const std::vector<std::string> parts = splitLocale(locale);
  // Chinese has two versions, so the language code alone cannot choose and "zh" has no entry in
  // kCodes.
  if (parts[0] == "zh") return chineseVersion(parts);
  for (const auto& c : kCodes)
    if (parts[0] == c.code) return c.language;
  return std::nullopt;
}

// Names without a version, among them "C", "POSIX" and the empty string, end up as English.
Language languageFromLocale(std::string_view locale) { return versionOfLocale(locale).value_or(Language::English); }

std::string localeFromVariables(const std::function<const char*(const char*)>& variable) {
  auto value = [&variable](const char* name) -> std::string_view {
    const char* v = variable(name);
    return v ? v : "";
  };
  std::string_view locale, list = value("LANGUAGE");
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = value(name); !locale.empty()) break;
  if (locale.empty() && list.empty()) return "";
  // The list counts only where a locale other than the plain C one is in force, as in GNU gettext.
  if (locale.empty()) locale = "C";
  if (locale == "C" || locale == "POSIX") return std::string(locale);
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(':', start), list.size());
    std::string_view entry = list.substr(start, end - start);
    if (!entry.empty() && versionOfLocale(entry)) return std::string(entry);
    start = end + 1;
  }
  // A list naming no language the table has gives the untranslated texts, as gettext does, not the locale's.
  if (!list.empty()) return "C";
  return std::string(locale);
}

std::string localeFromEnvironment() {
  // The text behind getenv's pointers is read until the call returns, so the environment must not
  // be changed meanwhile.
  return localeFromVariables([](const char* name) -> const char* { return std::getenv(name); });
}

// Looks up one cell of the table. A row or language outside it gives an empty string instead of
// reading past the arrays.
std::string wording(Language language, int row) {
  // The unsigned cast turns a negative value into a huge one, so a single upper bound check covers
  // both ends.
  const auto column = static_cast<std::size_t>(language);
  if (row < 0 || row >= kWordingRows || column >= kLanguageCount) return "";
  return std::string(kTable[static_cast<std::size_t>(row)][column]);
}

namespace {
std::string ownText(const std::array<std::string_view, kLanguageCount>& texts, Language language) {
  const auto column = static_cast<std::size_t>(language);
  // Unlike wording, an unknown language falls back to column 0, the English text, so these
  // messages are not left blank.
  return std::string(texts[column < kLanguageCount ? column : 0]);
}
}  // namespace

std::string levelMissingWording(Language language) { return ownText(kLevelMissing, language); }
std::string noVideoWording(Language language) { return ownText(kNoVideo, language); }
std::string allPacksWording(Language language) { return ownText(kAllPacks, language); }
std::string lastLevelWording(Language language) { return ownText(kLastLevel, language); }
std::string saveFailedWording(Language language) { return ownText(kSaveFailed, language); }
std::string languageName(Language language) { return ownText(kLanguageNames, language); }
std::string languageCode(Language language) { return ownText(kLanguageCodes, language); }
std::string progressNotKeptWording(Language language) { return ownText(kProgressNotKept, language); }

namespace {

// Every distinct character of the texts `texts` gives, in code point order (UTF-8 byte order is code point order,
// so a set of sequences comes out sorted).
template <class ForEachText>
std::string distinctCharacters(ForEachText forEachText) {
  // The set holds views, not copies, so the texts passed in must outlive this call; the constant
  // tables do. Views compare their bytes as unsigned values, which the sorted order relies on.
  std::set<std::string_view> characters;
  forEachText([&characters](std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
      // Cuts out one whole UTF-8 sequence, so a multi-byte character is kept or dropped as a unit.
      // Given only "Hinweise", the set ends as H, e, i, n, s, w.
      characters.insert(text.substr(i, length));
      i += length;
    }
  });
  std::string all;
  for (std::string_view c : characters) all += c;
  return all;
}

}  // namespace

std::string wordingAllCharacters() {
  return distinctCharacters([](auto add) {
    for (const auto& row : kTable)
      for (std::string_view text : row) add(text);
    for (const auto* texts : kOwnTexts)
      for (std::string_view text : *texts) add(text);
    for (std::string_view name : kLanguageNames) add(name);
  });
}

std::string wordingCharacters(Language language) {
  const auto column = static_cast<std::size_t>(language);
  if (column >= kLanguageCount) return {};
  return distinctCharacters([column](auto add) {
    for (const auto& row : kTable) add(row[column]);
    for (const auto* texts : kOwnTexts) add((*texts)[column]);
    for (std::string_view name : kLanguageNames) add(name);  // the choice of language shows every name
  });
}

std::string_view fontFileFor(Language language) {
  switch (language) {
    case Language::Japanese: return "TrottawaySans-JP.otf";
    case Language::Korean: return "TrottawaySans-KR.otf";
    case Language::ChineseTraditional: return "TrottawaySans-TC.otf";
    // Simplified Chinese shares this file with English and the other languages that have no case
    // above.
    default: return "TrottawaySans.otf";
  }
}
