export interface TokenUse {
  token: string;
  where: string;
}
export function undefinedTokens(dir?: string): Promise<TokenUse[]>;
