/*
 * Keeps the error texts as compile-time rows and copies their pointers into a table indexed by
 * language and message, which the lookup reads. FillErrorTexts has to run before GetErrorText can
 * find a text; until then each lookup gives the default one. The lookup first sends two regional
 * languages to the rows they share, then checks both numbers and reads one cell. The cells point
 * to string literals, so nothing is allocated or freed and a returned pointer stays valid for the
 * whole run. No lock guards the table.
 */
#include "engine/kernel/ErrorTexts.h"

#include <array>

namespace {

// The rows start at message 6, and this offset ties the two numberings together: texts[0] is
// message 6 and texts[11] is message 17. Messages 0 to 5 have no text in any language and give the
// default text. Changing the offset without moving the entries of the rows would shift each text
// to another message.
constexpr int32_t kFirstMessage = 6;
// 18 - 6 = 12 texts in a row. If the message count grows, rows that are not extended still
// compile: their last entries become null and read as the default text. A row with too many
// entries does not compile.
constexpr int32_t kRowLength = kErrorTextMessageCount - kFirstMessage;
constexpr int32_t kEnglish = 1;
constexpr int32_t kFrench = 2;
// Languages 10 and 19 have no row in kRows, so their cells in the table stay null; GetErrorText
// reads rows 1 and 2 in their place. A row added for either would be stored but not read while
// that redirect stands.
constexpr int32_t kEnglishUk = 10;
constexpr int32_t kFrenchUs = 19;

using Row = std::array<const char*, kRowLength>;

// The language number is stored with the texts because the rows have gaps: they cover 0 to 9, 11
// to 14 and 18, so a row's place in kRows says nothing about its language. Languages 15 to 17 and
// 20 to 22 have neither a row nor a redirect and give the default text for every message.
struct LanguageRow {
    int32_t language;
    // Entries are matched to messages by place alone, so a missing text needs an explicit nullptr
    // to keep those behind it in step. Languages 14 and 18 do this for messages 6, 12 and 16.
    Row texts;  // messages 6 to 17; null where the language has no text
};

// Every translation keeps the printf conversions of the English text, in the same order.
constexpr LanguageRow kRows[] = {
    {0, {"エラーが発生しました。",
         "不明なエラー ( コメント: %s - 式: %s - ファイル: %s - 行: %d )",
         "お使いのハードウェアがこのアプリケーションに対応しているか確認してください。"
         "詳しくは ReadMe ファイルをご覧ください。(%s)",
         "%s で失敗しました。",
         "%s を作成できません。",
         "適切なビデオモードが見つかりません。",
         "メモリが不足しています",
         "ウィンドウを作成できませんでした",
         "このゲームはペアレンタルコントロールにより制限されています。",
         "ペアレンタルコントロール",
         "ゲームはすでに起動しています！",
         "ゲームのインストールがまだ完了していません！"}},
    {1, {"An error has occurred.",
         "Unknow error ( Comment : %s - Expression: %s - File: %s - Line: %d )",
         "Please make sure your hardware is supported by this application. Please refer to the ReadMe file. (%s)",
         "Failed in %s.",
         "Can't create %s.",
         "Can't find appropriate video mode.",
         "Not enough memory",
         "Failed to create the window",
         "This game is restricted according to parental control.",
         "Parental Control",
         "The game is already running!",
         "The game hasn't finished installing yet !"}},
    {2, {"Une erreur s'est produite.",
         "Erreur inconnue ( Commentaire : %s - Expression : %s - Fichier : %s - Ligne : %d )",
         "Merci de lire le Fichier Lisez-Moi et de vérifier que la carte graphique est compatible et que les "
         "pilotes sont les plus récents. (%s)",
         "Échec dans %s.",
         "Impossible de créer %s.",
         "Impossible de trouver un mode vidéo approprié.",
         "Mémoire insuffisante",
         "Impossible de créer la fenêtre",
         "L'accès à ce jeu est restreint par le contrôle parental.",
         "Contrôle parental",
         "Le jeu est déjà lancé !",
         "L'installation du jeu n'est pas encore terminée !"}},
    {3, {"Se ha producido un error.",
         "Error desconocido ( Comentario: %s - Expresión: %s - Archivo: %s - Línea: %d )",
         "Error al inicializar el gestor: %s",
         "Error en %s.",
         "No se puede crear %s.",
         "No se encuentra un modo de vídeo adecuado.",
         "Memoria insuficiente",
         "No se pudo crear la ventana",
         "El control parental restringe el acceso a este juego.",
         "Control parental",
         "¡El juego ya se está ejecutando!",
         "¡El juego aún no ha terminado de instalarse!"}},
    {4, {"Ein Fehler ist aufgetreten.",
         "Unbekannter Fehler ( Kommentar: %s - Ausdruck: %s - Datei: %s - Zeile: %d )",
         "Manager konnte nicht initialisiert werden : %s",
         "Fehler in %s.",
         "%s kann nicht erstellt werden.",
         "Kein geeigneter Grafikmodus gefunden.",
         "Nicht genügend Speicher",
         "Das Fenster konnte nicht erstellt werden",
         "Dieses Spiel ist durch den Jugendschutz gesperrt.",
         "Jugendschutz",
         "Das Spiel läuft bereits!",
         "Die Installation des Spiels ist noch nicht abgeschlossen!"}},
    {5, {"Si è verificato un errore.",
         "Errore sconosciuto ( Commento: %s - Espressione: %s - File: %s - Riga: %d )",
         "Impossibile inizializzare il gestore: %s",
         "Errore in %s.",
         "Impossibile creare %s.",
         "Impossibile trovare una modalità video adatta.",
         "Memoria insufficiente",
         "Impossibile creare la finestra",
         "L'accesso a questo gioco è limitato dal controllo genitori.",
         "Controllo genitori",
         "Il gioco è già in esecuzione!",
         "L'installazione del gioco non è ancora terminata!"}},
    {6, {"Er is een fout opgetreden.",
         "Onbekende fout ( Opmerking: %s - Expressie: %s - Bestand: %s - Regel: %d )",
         "Kan manager niet initialiseren: %s",
         "Mislukt in %s.",
         "Kan %s niet maken.",
         "Kan geen geschikte videomodus vinden.",
         "Onvoldoende geheugen",
         "Kan het venster niet maken",
         "Dit spel is beperkt door ouderlijk toezicht.",
         "Ouderlijk toezicht",
         "Het spel is al gestart!",
         "De installatie van het spel is nog niet voltooid!"}},
    {7, {"Det har oppstått en feil.",
         "Ukjent feil ( Kommentar: %s - Uttrykk: %s - Fil: %s - Linje: %d )",
         "Sjekk at maskinvaren din støtter programmet. Informasjon om dette finner du i ReadMe-filen. (%s)",
         "Mislyktes i %s.",
         "Kan ikke opprette %s.",
         "Finner ingen passende skjermmodus.",
         "Ikke nok minne",
         "Kunne ikke opprette vinduet",
         "Dette spillet er begrenset av foreldrekontrollen.",
         "Foreldrekontroll",
         "Spillet kjører allerede!",
         "Spillet er ikke ferdig installert ennå!"}},
    {8, {"Wystąpił błąd.",
         "Nieznany błąd ( Komentarz: %s - Wyrażenie: %s - Plik: %s - Wiersz: %d )",
         "Upewnij się, czy twój sprzęt jest obsługiwany przez tę aplikację ( (%s)). Więcej informacji "
         "znajdziesz w pliku ReadMe.",
         "Błąd w %s.",
         "Nie można utworzyć %s.",
         "Nie można znaleźć odpowiedniego trybu wideo.",
         "Za mało pamięci",
         "Nie można utworzyć okna",
         "Dostęp do tej gry jest ograniczony przez kontrolę rodzicielską.",
         "Kontrola rodzicielska",
         "Gra jest już uruchomiona!",
         "Instalacja gry nie została jeszcze ukończona!"}},
    {9, {"오류가 발생했습니다.",
         "알 수 없는 오류 ( 설명: %s - 식: %s - 파일: %s - 줄: %d )",
         "이 응용 프로그램이 사용자의 하드웨어를 지원하는지 확인하십시오. 자세한 내용은 ReadMe 파일을 "
         "참조하십시오. (%s)",
         "%s에서 실패했습니다.",
         "%s을(를) 만들 수 없습니다.",
         "적절한 비디오 모드를 찾을 수 없습니다.",
         "메모리가 부족합니다",
         "창을 만들지 못했습니다",
         "이 게임은 자녀 보호 설정에 의해 제한되어 있습니다.",
         "자녀 보호",
         "게임이 이미 실행 중입니다!",
         "게임 설치가 아직 완료되지 않았습니다!"}},
    {11, {"Došlo k chybě.",
          "Neznámá chyba ( Komentář: %s - Výraz: %s - Soubor: %s - Řádek: %d )",
          "Zkontrolujte prosím, zda váš počítač odpovídá systémovým požadavkům hry ( (%s)). Bližší informace "
          "najdete v souboru ReadMe.",
          "Selhání v %s.",
          "Nelze vytvořit %s.",
          "Nelze najít vhodný grafický režim.",
          "Nedostatek paměti",
          "Nepodařilo se vytvořit okno",
          "Tato hra je omezena rodičovskou kontrolou.",
          "Rodičovská kontrola",
          "Hra již běží!",
          "Instalace hry ještě nebyla dokončena!"}},
    {12, {"Der opstod en fejl.",
          "Ukendt fejl ( Kommentar: %s - Udtryk: %s - Fil: %s - Linje: %d )",
          "Sørg venligst for, at din hardware er understøttet af dette program. Læs venligst ReadMe-filen. (%s)",
          "Mislykkedes i %s.",
          "Kan ikke oprette %s.",
          "Kan ikke finde en passende skærmtilstand.",
          "Ikke nok hukommelse",
          "Vinduet kunne ikke oprettes",
          "Dette spil er begrænset af forældrekontrol.",
          "Forældrekontrol",
          "Spillet kører allerede!",
          "Spillet er ikke færdiginstalleret endnu!"}},
    {13, {"Ett fel har uppstått.",
          "Okänt fel ( Kommentar: %s - Uttryck: %s - Fil: %s - Rad: %d )",
          "Kontrollera att programvaran har stöd för hårdvaran. Läs mer i filen 'Viktigt' ('ReadMe'). (%s)",
          "Misslyckades i %s.",
          "Kan inte skapa %s.",
          "Kan inte hitta ett lämpligt grafikläge.",
          "Inte tillräckligt med minne",
          "Det gick inte att skapa fönstret",
          "Det här spelet är begränsat av föräldrakontrollen.",
          "Föräldrakontroll",
          "Spelet körs redan!",
          "Installationen av spelet är inte klar än!"}},
    {14, {nullptr,
          "Erro desconhecido ( Comentário: %s - Expressão: %s - Arquivo: %s - Linha: %d )",
          "Por favor, certifique-se de que o seu hardware é suportado por este aplicativo. Por favor, consulte "
          "o arquivo Leia-me. (%s)",
          "Falha em %s.",
          "Não é possível criar %s.",
          "Não foi possível encontrar um modo de vídeo adequado.",
          nullptr,
          "Falha ao criar a janela",
          "Este jogo está restrito pelo controle dos pais.",
          "Controle dos pais",
          nullptr,
          "A instalação do jogo ainda não foi concluída!"}},
    {18, {nullptr,
          "Erro desconhecido ( Comentário: %s - Expressão: %s - Ficheiro: %s - Linha: %d )",
          "Certifica-te de que o hardware é suportado por esta aplicação. Consulta o ficheiro ReadMe. (%s)",
          "Falha em %s.",
          "Não é possível criar %s.",
          "Não foi possível encontrar um modo de vídeo adequado.",
          nullptr,
          "Não foi possível criar a janela",
          "Este jogo está restrito pelo controlo parental.",
          "Controlo parental",
          nullptr,
          "A instalação do jogo ainda não terminou!"}},
};

// The table itself: all null until FillErrorTexts runs, as before start-up filled it.
std::array<std::array<const char*, kErrorTextMessageCount>, kErrorTextLanguageCount> gErrorTexts{};

} // namespace

void FillErrorTexts()
{
    // Also covers the cells that the loop below does not reach: messages 0 to 5 and the languages
    // without a row.
    for (auto& row : gErrorTexts)
        row.fill(nullptr);
    // The language number serves as an index without a check, so each row's number must stay below
    // kErrorTextLanguageCount; the highest is 18 against a count of 23. If two rows had the same
    // number, the later would win, and its nulls would erase texts of the earlier.
    for (const LanguageRow& source : kRows) {
        // For language 1, i = 6 stores "Not enough memory" in gErrorTexts[1][12]. Null entries are
        // copied too and are dealt with at lookup.
        for (int32_t i = 0; i < kRowLength; ++i)
            gErrorTexts[source.language][kFirstMessage + i] = source.texts[i];
    }
}

// Never returns null, so the answer can go straight to a printf-style call. Message 12 in language
// 10 becomes row 1, cell 12: "Not enough memory". Message 12 in language 14 finds a null cell and
// gives the default text; there is no second try in English.
const char* GetErrorText(int32_t message, int32_t language)
{
    // The redirect has to come before the cell is read, since rows 10 and 19 hold only nulls.
    if (language == kEnglishUk)
        language = kEnglish;
    else if (language == kFrenchUs)
        language = kFrench;
    // The numbers are signed, so negative ones need their own test before they are used as
    // indexes. The counts are exclusive limits: message 17 and language 22 pass, message 18 and
    // language 23 do not.
    if (message < 0 || message >= kErrorTextMessageCount || language < 0 || language >= kErrorTextLanguageCount)
        return kDefaultErrorText;
    const char* text = gErrorTexts[language][message];
    // The default text has no printf conversions, so arguments meant for the real text, such as
    // the four of message 7, are simply ignored when it is printed instead.
    return text ? text : kDefaultErrorText;
}
